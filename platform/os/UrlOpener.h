#pragma once
// Opening an address in the system's browser or store: recorded, then handed to
// Engine::Application::OpenURL (which records it too and opens nothing in headless runs).
#include <string>

#include "platform/sdk/kit/CallLog.h"

namespace Platform::Os {

class UrlOpener {
public:
    // False (and an error log) for an empty or blank address, which is not opened.
    static bool Open(const std::string& url);

    static Sdk::CallLog& Calls();
    static void Reset();
};

}  // namespace Platform::Os

/*
 * Logs each requested address in one process-wide call log, then passes those with visible text to
 * the engine.
 */
#include "platform/os/UrlOpener.h"

#include <algorithm>
#include <cctype>

#include "engine/core/Application.h"
#include "engine/core/Log.h"

namespace Platform::Os {
namespace {

Sdk::CallLog& TheLog() {
    static Sdk::CallLog log;
    return log;
}

}  // namespace

bool UrlOpener::Open(const std::string& url) {
    TheLog().Record("OpenURL", {{"url", url}});
    // all_of is true for an empty range, so "" is refused here just like "  ".
    if (std::all_of(url.begin(), url.end(), [](unsigned char c) { return std::isspace(c); })) {
        Engine::Log::Error("UrlOpener: cannot open an empty address");
        return false;
    }
    Engine::Application::OpenURL(url);
    return true;
}

Sdk::CallLog& UrlOpener::Calls() { return TheLog(); }

void UrlOpener::Reset() { TheLog().Clear(); }

}  // namespace Platform::Os

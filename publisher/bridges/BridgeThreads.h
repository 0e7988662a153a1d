#pragma once
// How the bridges bring outside-client answers to the main thread, where bridge and module logic
// run: through the framework's dispatcher when they arrive elsewhere, at once when already there.
#include <functional>
#include <string>

namespace OrvendellGames::Bridges {

class BridgeThreads {
public:
    BridgeThreads() = delete;

    static void OnMain(std::function<void()> action);
    // Asks the attribution client for its device identifier; `onMain` gets it on the main thread.
    static void AskAttributionId(std::function<void(const std::string& adid)> onMain);
};

}  // namespace OrvendellGames::Bridges

/*
 * Funnels callbacks through the main-thread dispatcher; the attribution query wraps its callback
 * so that the identifier arrives there too.
 */
#include "publisher/bridges/BridgeThreads.h"

#include <utility>

#include "platform/sdk/adjust/Adjust.h"
#include "publisher/framework/MainThreadDispatcher.h"

namespace OrvendellGames::Bridges {

void BridgeThreads::OnMain(std::function<void()> action) {
    Tinkwell::Utilities::MainThreadDispatcher::RunOnMainThread(std::move(action));
}

void BridgeThreads::AskAttributionId(std::function<void(const std::string& adid)> onMain) {
    // The identifier is copied, since the reference may be gone when queued work runs.
    Platform::Sdk::Adjust::Instance().GetAdid(
        [onMain = std::move(onMain)](const std::string& adid) { OnMain([onMain, adid] { onMain(adid); }); });
}

}  // namespace OrvendellGames::Bridges

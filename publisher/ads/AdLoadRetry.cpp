/*
 * Spaces out repeated loads after failures. OnFailedToLoad counts the failure and starts a
 * coroutine that waits without blocking the caller, then loads if the owner still exists.
 */
#include "publisher/ads/AdLoadRetry.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Task.h"
#include "publisher/framework/InternetConnectionManager.h"
#include "publisher/framework/RoutineManager.h"

namespace OrvendellGames::ZelvarModule {
namespace {

using Tinkwell::Managers::InternetConnectionManager;
using Tinkwell::Managers::Reachability;

Engine::Task<> LoadAfter(float seconds, std::weak_ptr<const void> owner, std::function<void()> load) {
    try {
        co_await Engine::Delay(seconds, Tinkwell::Managers::RoutineManager::DestroyCancellationToken());
    } catch (const Engine::OperationCanceledException&) {
        co_return;
    }
    // Checked after the wait, since the owner may have gone during it.
    if (owner.expired()) co_return;
    load();
}

}  // namespace

float AdLoadRetry::DelayFor(int32_t attempt) {
    // Attempt 1 waits 2 seconds and attempt 3 waits 8; from attempt 6 on the wait stays at 64.
    return std::pow(2.0f, static_cast<float>(std::min(kMaxExponent, attempt)));
}

void AdLoadRetry::OnFailedToLoad(Utilities::ILog& log, std::weak_ptr<const void> owner, std::function<void()> load) {
    // Returns before the count goes up, so failures while offline do not lengthen later waits.
    if (InternetConnectionManager::NetworkReachability() == Reachability::NotReachable) return;
    ++_attempt;
    const float delay = DelayFor(_attempt);
    log.DebugFormat("Retrying to load {0} in {1} seconds", _retryName, delay);
    LoadAfter(delay, std::move(owner), std::move(load));
}

}  // namespace OrvendellGames::ZelvarModule

/*
 * Provides the timed wait behind the simulated ads' loads. WaitThen numbers each wait and starts
 * the coroutine After, which calls back only if its owner still lives and its number is still the
 * latest.
 */
#include "publisher/ads/DummyAd.h"

#include <algorithm>

#include "engine/core/Task.h"
#include "publisher/ads/DummyMediationService.h"
#include "publisher/framework/InternetConnectionManager.h"
#include "publisher/framework/RoutineManager.h"

namespace OrvendellGames::ZelvarModule {
namespace {

// Takes its parameters by value because they must live in the coroutine's frame across the delay;
// references could dangle by then.
Engine::Task<> After(double seconds, std::weak_ptr<const void> owner, std::function<bool()> current,
                     std::function<void()> then) {
    try {
        co_await Engine::Delay(seconds, Tinkwell::Managers::RoutineManager::DestroyCancellationToken());
    } catch (const Engine::OperationCanceledException&) {
        co_return;
    }
    // Locked before current runs, since that reads a member of the owner, and held until then has
    // returned.
    auto alive = owner.lock();
    if (!alive || !current()) co_return;
    then();
}

}  // namespace

const DummyMediationServiceConfig& DummyLoadWait::Settings() { return DummyMediationService::Instance().ServiceConfig(); }

Utilities::ILog& DummyLoadWait::Log() { return DummyMediationService::Instance().Logger(); }

bool DummyLoadWait::Offline() {
    using Tinkwell::Managers::InternetConnectionManager;
    return InternetConnectionManager::NetworkReachability() == Tinkwell::Managers::Reachability::NotReachable;
}

double DummyLoadWait::LoadDelaySeconds() const { return std::max<int32_t>(0, Settings().*_switches.LoadDelay); }

void DummyLoadWait::WaitThen(std::weak_ptr<const void> owner, std::function<void()> then) {
    // If wait 2 starts while wait 1 is running, _wait is 2 when the first ends, so 1 is dropped
    // without a callback.
    const uint64_t wait = ++_wait;
    // Read only while the owner (this ad) is known to live.
    auto current = [this, wait] { return _wait == wait; };
    After(LoadDelaySeconds(), std::move(owner), std::move(current), std::move(then));
}

}  // namespace OrvendellGames::ZelvarModule

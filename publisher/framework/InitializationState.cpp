/*
 * Runs a unit's start as a small state machine. Initialize() moves from NotInitialized to
 * Initializing, checks the config, the enabled flag and the network in that order, then passes a
 * result callback to the overload that takes one. State changes go through SetState, which records
 * the end time, logs, stores the state and raises the event that WhenReady and WhenInitialized
 * wait on. A start that failed offline runs again once the network is back.
 */
#include "publisher/framework/InitializationState.h"

#include "engine/core/World.h"
#include "publisher/framework/InternetConnectionManager.h"

namespace OrvendellGames::Tinkwell {
namespace {
constexpr const char* kReachabilityKey = "OnNetworkReachabilityChanged";
using OrvendellGames::Utilities::LogLevel;
}  // namespace

Engine::DateTime InitializationState::Now() {
    Engine::World* w = Engine::World::Current();
    return w ? w->GetClock().UtcNow() : Engine::DateTime{};
}

// Zero before the first start. The end time is set with the start time and moves at a terminal
// state: a start at 10:00:00 that ends at 10:00:03 gives 3. A late start counts from its own
// beginning, without the offline wait.
double InitializationState::InitializationDuration() const {
    return _started ? (_endTime - _startTime).TotalSeconds() : 0.0;
}

void InitializationState::Initialize() {
    if (_initResult.Value() != InitializationResult::NotInitialized) {
        Logger().Error("Initialization already started or done!");
        return;
    }
    _failureReason = Tinkwell::FailureReason::Unknown;
    SetState(InitializationResult::Initializing);
    _started = true;
    _startTime = Now();
    _endTime = Now();
    StartRules rules = Rules();
    if (rules.ChecksConfig && !rules.HasConfig) {
        // The reason is set before SetState, which logs it and notifies listeners that may read
        // it.
        _failureReason = Tinkwell::FailureReason::InvalidConfig;
        SetState(InitializationResult::FailedToInitialize);
        return;
    }
    if (rules.ChecksConfig && !rules.Enabled) {
        _failureReason = Tinkwell::FailureReason::Disabled;
        SetState(InitializationResult::FailedToInitialize);
        return;
    }
    if (rules.InternetRequired &&
        Managers::InternetConnectionManager::NetworkReachability() == Managers::Reachability::NotReachable) {
        Logger().Write(rules.OfflineLevel, "App is offline, will initialize again after being online.", nullptr);
        _failureReason = Tinkwell::FailureReason::NoInternet;
        SetState(InitializationResult::FailedToInitialize);
        // The static event gets a weak reference, so waiting for the network does not keep the
        // unit alive.
        std::weak_ptr<InitializationState> self = weak_from_this();
        Managers::InternetConnectionManager::NetworkReachabilityChanged.Add(
            static_cast<const void*>(this), kReachabilityKey, [self](Managers::Reachability r) {
                if (auto s = self.lock()) s->OnNetworkReachabilityChanged(r);
            });
        return;
    }
    Logger().Info(_lateInitialized ? "LateInitializing..." : "Initializing...");
    Initialize(MakeSetResult());
}

// The callback may outlive the unit; a result that arrives afterwards is dropped. The unit must be
// owned by a shared_ptr, or weak_from_this is empty and no result gets through.
InitializationState::SetResult InitializationState::MakeSetResult() {
    std::weak_ptr<InitializationState> self = weak_from_this();
    return [self](InitializationResult result) {
        if (auto s = self.lock()) s->SetState(result);
    };
}

void InitializationState::SetState(InitializationResult result) {
    if (IsTerminal(result)) {
        _endTime = Now();
        const char* late = _lateInitialized ? "Late " : "";
        if (result == InitializationResult::Initialized)
            Logger().InfoFormat("{0}Initialization completed in {1} seconds.", late, InitializationDuration());
        else
            Logger().ErrorFormat("{0}Initialization failed with reason: {1}. It took {2} seconds.", late, _failureReason,
                                 InitializationDuration());
    }
    // A State subscriber that throws ends its own notification; the waiters are still told, then
    // the exception goes on to the caller.
    std::exception_ptr failed;
    try {
        _initResult.Value(result);
    } catch (...) {
        failed = std::current_exception();
    }
    // Reads the stored state instead of passing result, so waiters get the current one if a State
    // subscriber has changed it meanwhile.
    _initStateEvent.Raise(_initResult.Value());
    if (failed) std::rethrow_exception(failed);
}

void InitializationState::OnNetworkReachabilityChanged(Managers::Reachability reachability) {
    if (reachability == Managers::Reachability::NotReachable) return;
    Managers::InternetConnectionManager::NetworkReachabilityChanged.Remove(static_cast<const void*>(this),
                                                                           kReachabilityKey);
    _failureReason = Tinkwell::FailureReason::Unknown;
    // Initialize() refuses any state but NotInitialized, so the failed state has to be reset
    // before the retry.
    SetState(InitializationResult::NotInitialized);
    _lateInitialized = true;
    Initialize();
}

void InitializationState::WhenReady(std::function<void(InitializationResult)> callback) {
    if (IsTerminal(_initResult.Value())) {
        if (callback) callback(_initResult.Value());
        return;
    }
    // The first terminal state uses up the waiter: one told of an offline failure hears nothing of
    // the late start.
    _initStateEvent.AddWaiter([](InitializationResult r) { return IsTerminal(r); }, std::move(callback));
}

void InitializationState::WhenInitialized(std::function<void()> callback) {
    if (Ready()) {
        if (callback) callback();
        return;
    }
    std::weak_ptr<InitializationState> self = weak_from_this();
    // Unlike WhenReady, this waiter stays through a failure, so a late start that succeeds still
    // reaches it.
    _initStateEvent.AddWaiter(
        [self](InitializationResult) {
            auto s = self.lock();
            return s && s->Ready();
        },
        [callback = std::move(callback)](InitializationResult) {
            if (callback) callback();
        });
}

}  // namespace OrvendellGames::Tinkwell

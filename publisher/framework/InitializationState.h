#pragma once
// The state machine that Module, Service and SDKBridge share: the start guard, the checks before
// the start work, state assignment with its log lines, the late retry when the network returns,
// and the two ways to wait. The subclass's Initialize(setResult) is the start work; it reports
// through setResult, now or later (a report after the unit is gone is ignored).
// Instances are made by the lazy singletons (shared), so callbacks hold them weakly. Main thread.
#include <functional>
#include <memory>
#include <string>

#include "engine/core/DateTime.h"
#include "publisher/framework/IAsyncInitialize.h"
#include "publisher/framework/IInitializeHandler.h"
#include "publisher/framework/ILog.h"
#include "publisher/framework/InitStateEvent.h"
#include "publisher/framework/Reachability.h"

namespace OrvendellGames::Tinkwell {

// The shared interfaces come in virtually (see IAsyncInitialize.h).
class InitializationState : public virtual IAsyncInitialize,
                            public virtual IInitializeHandler,
                            public std::enable_shared_from_this<InitializationState> {
public:
    using SetResult = std::function<void(InitializationResult)>;

    InitializationState() = default;
    InitializationState(const InitializationState&) = delete;
    InitializationState& operator=(const InitializationState&) = delete;

    Utilities::Subject<InitializationResult>& State() override { return _initResult; }
    bool Ready() const { return _initResult.Value() == InitializationResult::Initialized; }
    bool LateInitialized() const { return _lateInitialized; }
    Tinkwell::FailureReason FailureReason() const override { return _failureReason; }
    // End minus start in seconds; 0 before the first start and while a start is under way.
    double InitializationDuration() const override;
    virtual OrvendellGames::Utilities::ILog& Logger() = 0;

    // Only from NotInitialized; otherwise an error line and nothing else.
    virtual void Initialize();
    // Once, with the first terminal state (at once when there is one).
    void WhenReady(std::function<void(InitializationResult)> callback) override;
    // Once, when the state is Initialized; failures keep it waiting.
    void WhenInitialized(std::function<void()> callback);

protected:
    struct StartRules {
        bool ChecksConfig = false;  // a configuration must exist and be enabled
        bool HasConfig = false;
        bool Enabled = false;
        bool InternetRequired = false;
        OrvendellGames::Utilities::LogLevel OfflineLevel = OrvendellGames::Utilities::LogLevel::Warn;
    };
    virtual StartRules Rules() const = 0;
    virtual void Initialize(SetResult setResult) = 0;

    void FailureReason(Tinkwell::FailureReason reason) { _failureReason = reason; }
    void SetFailureReason(Tinkwell::FailureReason reason) { _failureReason = reason; }
    // Terminal states stamp the end and write their line; every assignment raises the state event.
    void SetState(InitializationResult result);
    SetResult MakeSetResult();
    std::weak_ptr<InitializationState> Weak() { return weak_from_this(); }

private:
    void OnNetworkReachabilityChanged(Managers::Reachability reachability);
    static Engine::DateTime Now();

    InitStateEvent _initStateEvent;
    Utilities::Subject<InitializationResult> _initResult{InitializationResult::NotInitialized};
    bool _lateInitialized = false;
    Tinkwell::FailureReason _failureReason = Tinkwell::FailureReason::Unknown;
    bool _started = false;
    Engine::DateTime _startTime;
    Engine::DateTime _endTime;
};

}  // namespace OrvendellGames::Tinkwell

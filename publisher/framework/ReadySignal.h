#pragma once
// The one-shot ready signal of the asynchronous singletons: not ready (state FailedToInitialize)
// until the first result, which is raised once to the waiters.
#include <functional>

#include "publisher/framework/InitStateEvent.h"
#include "publisher/framework/Subject.h"

namespace OrvendellGames::Tinkwell {

class ReadySignal {
public:
    // FirstResultOnly: later results are ignored. LaterResultsToState: later results still reach
    // State (and its subscribers), never the waiters.
    enum class Policy { FirstResultOnly, LaterResultsToState };
    explicit ReadySignal(Policy policy) : _policy(policy) {}

    bool IsReady() const { return _ready; }
    Utilities::Subject<InitializationResult>& State() { return _initResult; }
    const Utilities::Subject<InitializationResult>& State() const { return _initResult; }

    void SetState(InitializationResult result);
    // With the first result; at once when it is known.
    void WhenReady(std::function<void(InitializationResult)> callback);
    // When the state is (or, at the one raise, becomes) the given one; never otherwise.
    void WhenInitialized(std::function<void()> callback) { WhenState(InitializationResult::Initialized, std::move(callback)); }
    void WhenFailedToInitialize(std::function<void()> callback) {
        WhenState(InitializationResult::FailedToInitialize, std::move(callback));
    }

private:
    void WhenState(InitializationResult wanted, std::function<void()> callback);

    Policy _policy;
    bool _ready = false;
    InitStateEvent _initStateEvent;
    Utilities::Subject<InitializationResult> _initResult{InitializationResult::FailedToInitialize};
};

}  // namespace OrvendellGames::Tinkwell

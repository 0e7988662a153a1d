/*
 * Keeps the initialization result and hands it to waiters, who are called at once if it is known
 * and queued on the event otherwise.
 */
#include "publisher/framework/ReadySignal.h"

namespace OrvendellGames::Tinkwell {

void ReadySignal::SetState(InitializationResult result) {
    if (_ready) {
        if (_policy == Policy::LaterResultsToState) _initResult.Value(result);
        return;
    }
    // Flag and state are set before the raise, because queued WhenState conditions read the state
    // and a callback may ask for readiness again.
    _ready = true;
    _initResult.Value(result);
    _initStateEvent.Raise(result);
}

void ReadySignal::WhenReady(std::function<void(InitializationResult)> callback) {
    if (_ready) {
        if (callback) callback(_initResult.Value());
        return;
    }
    _initStateEvent.AddWaiter([](InitializationResult) { return true; }, std::move(callback));
}

void ReadySignal::WhenState(InitializationResult wanted, std::function<void()> callback) {
    // FailedToInitialize is also the value before any result, so the flag must be checked too.
    if (_ready && _initResult.Value() == wanted) {
        if (callback) callback();
        return;
    }
    // Reads the state at the raise: a later raise never comes, so a miss waits for good.
    _initStateEvent.AddWaiter([this, wanted](InitializationResult) { return _initResult.Value() == wanted; },
                              [callback = std::move(callback)](InitializationResult) {
                                  if (callback) callback();
                              });
}

}  // namespace OrvendellGames::Tinkwell

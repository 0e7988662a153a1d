#pragma once
// The state event behind every waiter (WhenReady, WhenInitialized): raised with each assigned
// state over the handler list as it was when the raise began. Each waiter is its own subscription,
// so one removing itself never removes another's.
#include <functional>
#include <memory>

#include "engine/core/Event.h"
#include "publisher/framework/InitializationResult.h"

namespace OrvendellGames::Tinkwell {

class InitStateEvent {
public:
    using Handler = std::function<void(InitializationResult)>;

    void Raise(InitializationResult result) const { _event->Raise(result); }
    // Runs fire once, at the first raise for which shouldFire holds, and then drops the waiter
    // (before fire runs, so a throwing callback cannot fire twice).
    void AddWaiter(std::function<bool(InitializationResult)> shouldFire, Handler fire);
    size_t WaiterCount() const { return _event->Count(); }

private:
    std::shared_ptr<Engine::Event<InitializationResult>> _event = std::make_shared<Engine::Event<InitializationResult>>();
};

}  // namespace OrvendellGames::Tinkwell

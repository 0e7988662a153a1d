/*
 * Turns a repeating state event into one-time waiters, each with its own token and flag.
 */
#include "publisher/framework/InitStateEvent.h"

namespace OrvendellGames::Tinkwell {

void InitStateEvent::AddWaiter(std::function<bool(InitializationResult)> shouldFire, Handler fire) {
    struct Waiter {
        Engine::EventToken Token;
        bool Done = false;
    };
    auto waiter = std::make_shared<Waiter>();
    std::weak_ptr<Engine::Event<InitializationResult>> event = _event;
    waiter->Token = _event->Add([waiter, event, shouldFire = std::move(shouldFire), fire = std::move(fire)](
                                    InitializationResult result) {
        // Removal does not stop a raise already running over its older handler list, so Done
        // blocks a second call, such as one from a nested raise.
        if (waiter->Done || !shouldFire(result)) return;
        waiter->Done = true;
        if (auto e = event.lock()) e->Remove(waiter->Token);
        if (fire) fire(result);
    });
}

}  // namespace OrvendellGames::Tinkwell

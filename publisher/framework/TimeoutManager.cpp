/*
 * Runs shared time-outs by name. The map and each timer routine hold the same context object, so a
 * timer's end is seen by everyone using that name. Its callbacks set mirrors the registrations in
 * Timeout, refuses duplicates and tells the clean-up what to remove.
 */
#include "publisher/framework/TimeoutManager.h"

#include <cmath>

#include "engine/core/Log.h"
#include "publisher/framework/ScopeExit.h"

namespace OrvendellGames::Tinkwell::Managers {

void TimeoutManager::CreateContext(const std::string& context, float timeoutIn) {
    double seconds = timeoutIn;
    // NaN needs its own test because NaN < 0 is false. Either bad value becomes 0 and still starts
    // a timer.
    if (std::isnan(seconds) || seconds < 0) {
        Engine::Log::Error("TimeoutManager: the time-out of '" + context + "' must be a non-negative number of seconds",
                           this);
        seconds = 0;
    }
    auto& slot = _contexts[context];
    // A known context is reused, not replaced, because running timers and registered listeners
    // belong to that object.
    if (slot)
        slot->timedOut = false;
    else
        slot = std::make_shared<TimeoutContext>();
    // An endless time-out never fires, so it needs no timer.
    if (std::isinf(seconds)) return;
    Engine::StartRoutine(this, TimerRoutine(slot, seconds));
}

// The pointer is taken by value so that the suspended routine keeps the context alive.
Engine::Routine TimeoutManager::TimerRoutine(std::shared_ptr<TimeoutContext> context, double seconds) {
    co_await Engine::WaitForSecondsRealtime(seconds);
    Raise(*context);
}

void TimeoutManager::Raise(TimeoutContext& context) {
    // Set before the listeners run: one that starts listening to this context again is then called
    // at once, not registered and dropped by the clean-up below.
    context.timedOut = true;
    // Listeners remove themselves while the context is raised; the raise works on a snapshot.
    // Whatever happens in a listener, every registration is dropped afterwards.
    detail::ScopeExit drop([&context] {
        for (auto& [owner, key] : context.callbacks) context.Timeout.Remove(owner, key);
        context.callbacks.clear();
    });
    context.Timeout.Raise();
}

void TimeoutManager::StartListeningForTimeout(const std::string& context, const void* owner, const std::string& key,
                                              std::function<void()> callback) {
    auto it = _contexts.find(context);
    if (it != _contexts.end() && it->second->timedOut) {
        if (callback) callback();
        return;
    }
    if (it == _contexts.end()) {
        CreateContext(context, static_cast<float>(DefaultTimeout));
        it = _contexts.find(context);
    }
    if (!callback) return;
    TimeoutContext& c = *it->second;
    // The set decides first, so a repeated owner and key leaves the earlier callback in place.
    if (c.callbacks.emplace(owner, key).second) c.Timeout.Add(owner, key, std::move(callback));
}

void TimeoutManager::StopListeningForTimeout(const std::string& context, const void* owner, const std::string& key) {
    auto it = _contexts.find(context);
    if (it == _contexts.end()) return;
    TimeoutContext& c = *it->second;
    if (c.callbacks.erase({owner, key}) > 0) c.Timeout.Remove(owner, key);
}

bool TimeoutManager::HasTimedOut(const std::string& context) const {
    auto it = _contexts.find(context);
    return it != _contexts.end() && it->second->timedOut;
}

void TimeoutManager::ResetTimeout(const std::string& context) {
    auto it = _contexts.find(context);
    // Listeners added after this wait for a timer that is still running or for the next
    // CreateContext.
    if (it != _contexts.end()) it->second->timedOut = false;
}

}  // namespace OrvendellGames::Tinkwell::Managers

#pragma once
// Named time-out contexts that many listeners share. A context times out when any of its timers
// (real time) ends; its listeners are then called once and dropped. Listeners are identified by
// owner and key, so a listener removes exactly the registration it made.
#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>

#include "engine/core/Event.h"
#include "engine/core/Routine.h"
#include "publisher/framework/SingletonBehaviour.h"

namespace OrvendellGames::Tinkwell::Managers {

class TimeoutManager : public SingletonBehaviour<TimeoutManager> {
    PQ_COMPONENT(TimeoutManager)
public:
    static constexpr int32_t DefaultTimeout = 10;
    static constexpr std::string_view InitializationContext = "InitializationContext";

    class TimeoutContext {
    public:
        Engine::Event<> Timeout;
        bool timedOut = false;
        std::set<std::pair<const void*, std::string>> callbacks;
    };

    // Starts a timer of timeoutIn seconds for the context, creating it when new; a known context
    // is cleared and keeps its earlier timers, each of which raises it when it ends.
    void CreateContext(const std::string& context, float timeoutIn);
    // A timed-out context calls the callback at once without keeping it; an unknown one is created
    // with DefaultTimeout first. The same owner and key are registered once.
    void StartListeningForTimeout(const std::string& context, const void* owner, const std::string& key,
                                  std::function<void()> callback);
    void StopListeningForTimeout(const std::string& context, const void* owner, const std::string& key);
    bool HasTimedOut(const std::string& context) const;
    // Clears the timed-out flag without starting a timer.
    void ResetTimeout(const std::string& context);

private:
    Engine::Routine TimerRoutine(std::shared_ptr<TimeoutContext> context, double seconds);
    static void Raise(TimeoutContext& context);

    std::map<std::string, std::shared_ptr<TimeoutContext>, std::less<>> _contexts;
};

}  // namespace OrvendellGames::Tinkwell::Managers

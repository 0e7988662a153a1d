#pragma once
// Network reachability, polled every 2 seconds of real time, with a change event.
#include <memory>
#include <optional>

#include "engine/core/Event.h"
#include "engine/core/Routine.h"
#include "publisher/framework/Logger.h"
#include "publisher/framework/Reachability.h"
#include "publisher/framework/SingletonBehaviour.h"

namespace OrvendellGames::Tinkwell::Managers {

class InternetConnectionManager : public SingletonBehaviour<InternetConnectionManager> {
    PQ_COMPONENT(InternetConnectionManager)
public:
    static constexpr double kPollSeconds = 2.0;

    // Raised with the new value when the polled value changes. Subscribe with an owner and key
    // to remove the handler again.
    static inline Engine::Event<Reachability> NetworkReachabilityChanged;

    // The last polled value; before the first poll the platform is asked once (no event, no line).
    static Reachability NetworkReachability();

    // Load-time hook, before the first scene: creates the manager, which starts polling.
    static void Inject();
    static void RegisterHooks();
    static void ResetForTests();

    void Awake() override;

private:
    Engine::Routine Begin();
    void StoreValue(Reachability value);

    static inline std::optional<Reachability> _networkReachability;
    Engine::RoutineHandle _internetRoutine;
    std::shared_ptr<::OrvendellGames::Utilities::Logger> _logger;
};

}  // namespace OrvendellGames::Tinkwell::Managers

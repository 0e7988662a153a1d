#pragma once
// The persistent host of routines that belong to no scene object.
#include "engine/core/Routine.h"
#include "engine/core/Task.h"
#include "publisher/framework/SingletonBehaviour.h"

namespace OrvendellGames::Tinkwell::Managers {

class RoutineManager : public SingletonBehaviour<RoutineManager> {
    PQ_COMPONENT(RoutineManager)
public:
    // Cancelled when the host is destroyed (at application end); an already cancelled token once
    // it is gone, so awaited delays end instead of waiting for good.
    static Engine::CancellationToken DestroyCancellationToken();
};

}  // namespace OrvendellGames::Tinkwell::Managers

namespace OrvendellGames::Tinkwell::Routines {

class Extensions {
public:
    // Starts the routine on the RoutineManager's object; an empty handle after shutdown.
    static Engine::RoutineHandle Start(Engine::Routine routine);
    // Harmless on an ended or empty handle.
    static void Stop(Engine::RoutineHandle& handle);
};

}  // namespace OrvendellGames::Tinkwell::Routines

/*
 * Starts routines on the RoutineManager's object and supplies the token that cancels waits when
 * that object goes.
 */
#include "publisher/framework/RoutineManager.h"

namespace OrvendellGames::Tinkwell::Managers {

Engine::CancellationToken RoutineManager::DestroyCancellationToken() {
    if (auto host = Instance()) return host->destroyCancellationToken();
    auto cancelled = Engine::MakeCancellationSource();
    cancelled->Cancel();
    return cancelled->Token();
}

}  // namespace OrvendellGames::Tinkwell::Managers

namespace OrvendellGames::Tinkwell::Routines {

Engine::RoutineHandle Extensions::Start(Engine::Routine routine) {
    auto host = Managers::RoutineManager::Instance();
    // Instance is also null while no engine world exists; in either case the routine is dropped
    // without being started.
    if (!host) return {};
    return Engine::StartRoutine(host.Get(), std::move(routine));
}

void Extensions::Stop(Engine::RoutineHandle& handle) { Engine::StopRoutine(handle); }

}  // namespace OrvendellGames::Tinkwell::Routines

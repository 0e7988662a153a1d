/*
 * Has the global events, internet connection and pause state managers each register their own load
 * hooks, in that order, through one call.
 */
#include "publisher/framework/RuntimeServices.h"

#include "publisher/framework/GlobalEventsManager.h"
#include "publisher/framework/InternetConnectionManager.h"
#include "publisher/framework/PauseStateManager.h"

namespace OrvendellGames::Tinkwell::Managers {

void RuntimeServices::RegisterHooks() {
    GlobalEventsManager::RegisterHooks();
    InternetConnectionManager::RegisterHooks();
    PauseStateManager::RegisterHooks();
}

}  // namespace OrvendellGames::Tinkwell::Managers

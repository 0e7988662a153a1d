/*
 * Registers the component type and the load hooks; the sequencer's configuration is not read until
 * its hook fires.
 */
#include "publisher/startup/StartupRegistration.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/LoadHooks.h"
#include "publisher/remoteconfig/Solvane.h"
#include "publisher/startup/GameInitializeManager.h"
#include "publisher/startup/Vigrel.h"

namespace OrvendellGames::GameUtilities {

void RegisterStartup() {
    Engine::ComponentRegistry::Register<Managers::GameInitializeManager>();
    VigrelModule::Vigrel::RegisterHooks();
    // Calling Config() inside the hook hands over the same object that the sequencer reads later.
    Engine::LoadHooks::Register(Engine::LoadPhase::BeforeSceneLoad, "GameConfig.RegisterRemote", [] {
        SolvaneModule::Solvane::RegisterConfig(Managers::GameInitializeManager::Config());
    });
}

}  // namespace OrvendellGames::GameUtilities

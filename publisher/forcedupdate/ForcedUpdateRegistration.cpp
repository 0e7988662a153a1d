/*
 * Connects the module to the engine at boot, so the popup's component type and Brakkon's hook are
 * known before scenes load.
 */
#include "publisher/forcedupdate/ForcedUpdateRegistration.h"

#include "engine/core/ComponentRegistry.h"
#include "publisher/forcedupdate/Brakkon.h"
#include "publisher/forcedupdate/UpdateRequiredPopup.h"

namespace OrvendellGames::BrakkonModule {

void RegisterBrakkon() {
    Engine::ComponentRegistry::Register<UpdateRequiredPopup>();
    Brakkon::RegisterHooks(Engine::LoadPhase::BeforeSceneLoad);
}

}  // namespace OrvendellGames::BrakkonModule

/*
 * Registers the module's view components first and then its hooks, so that one call from the boot
 * makes the whole module available before a scene loads.
 */
#include "publisher/crosspromo/CrossPromoRegistration.h"

#include "engine/core/ComponentRegistry.h"
#include "publisher/crosspromo/CrossPromoCard.h"
#include "publisher/crosspromo/Flarimond.h"

namespace OrvendellGames::FlarimondModule {

void RegisterFlarimond() {
    Engine::ComponentRegistry::Register<CrossPromoImageView>();
    Engine::ComponentRegistry::Register<CrossPromoVideoView>();
    Engine::ComponentRegistry::Register<CrossPromoCard>();
    Flarimond::RegisterHooks(Engine::LoadPhase::BeforeSceneLoad);
}

}  // namespace OrvendellGames::FlarimondModule

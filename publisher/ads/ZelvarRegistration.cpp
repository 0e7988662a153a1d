/*
 * Forwards each registration to the RegisterHooks of its class, both for the load phase before the
 * first scene.
 */
#include "publisher/ads/ZelvarRegistration.h"

#include "publisher/ads/DummyMediationService.h"
#include "publisher/ads/Zelvar.h"

namespace OrvendellGames::ZelvarModule {

void RegisterZelvar() { Zelvar::RegisterHooks(Engine::LoadPhase::BeforeSceneLoad); }

void RegisterDummyMediationService() { DummyMediationService::RegisterHooks(Engine::LoadPhase::BeforeSceneLoad); }

}  // namespace OrvendellGames::ZelvarModule

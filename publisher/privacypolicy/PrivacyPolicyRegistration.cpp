/*
 * Makes the privacy popup's component type known to the engine and hooks the module's start to the
 * phase before scene load.
 */
#include "publisher/privacypolicy/PrivacyPolicyRegistration.h"

#include "engine/core/ComponentRegistry.h"
#include "publisher/privacypolicy/PrivacyPolicy.h"

namespace OrvendellGames::PrivacyPolicyPopup {

void RegisterPrivacyPolicy() {
    Engine::ComponentRegistry::Register<PrivacyPolicyView>();
    PrivacyPolicy::RegisterHooks(Engine::LoadPhase::BeforeSceneLoad);
}

}  // namespace OrvendellGames::PrivacyPolicyPopup

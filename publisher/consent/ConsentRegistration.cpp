/*
 * Registers the popup's two component types and schedules the consent manager's hook for the phase
 * after the scene load; the boot needs no other entry point for this module.
 */
#include "publisher/consent/ConsentRegistration.h"

#include "engine/core/ComponentRegistry.h"
#include "publisher/consent/DataConsentLocalizedView.h"
#include "publisher/consent/DataUsageConsentManager.h"
#include "publisher/consent/DetailedConsentView.h"

namespace OrvendellGames::DataUsageConsent {

void RegisterDataUsageConsent() {
    Engine::ComponentRegistry::Register<DetailedConsentView>();
    Engine::ComponentRegistry::Register<DataConsentLocalizedView>();
    DataUsageConsentManager::RegisterHooks(Engine::LoadPhase::AfterSceneLoad);
}

}  // namespace OrvendellGames::DataUsageConsent

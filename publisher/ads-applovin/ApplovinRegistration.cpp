/*
 * Registers both ad clients before it hooks the service to the load phase, so the clients are in
 * place by the time the hook runs.
 */
#include "publisher/ads-applovin/ApplovinRegistration.h"

#include "platform/sdk/amazon/AmazonAds.h"
#include "platform/sdk/applovin/Applovin.h"
#include "publisher/ads-applovin/ApplovinMediationService.h"

namespace OrvendellGames::ZelvarModule::Services::Applovin {

void RegisterApplovinMediationService() {
    Platform::Sdk::RegisterApplovinStandIn();
    Platform::Sdk::RegisterAmazonAdsStandIn();
    ApplovinMediationService::RegisterHooks(Engine::LoadPhase::BeforeSceneLoad);
}

}  // namespace OrvendellGames::ZelvarModule::Services::Applovin

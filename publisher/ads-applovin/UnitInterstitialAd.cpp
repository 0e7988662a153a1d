#include "publisher/ads-applovin/UnitInterstitialAd.h"

#include "publisher/ads-applovin/ApplovinMediationService.h"

namespace OrvendellGames::ZelvarModule::Services::Applovin::Interstitials {
namespace {

const UnitFormat kInterstitial{Platform::Sdk::MaxAdFormat::Interstitial,
                               UnitInterstitialAd::kFormat,
                               "[UNITINTERSTITIALAD]",
                               "[UNITINTERAD] ",
                               "Interstitial",
                               "OnInterstitialAdFailedToDisplay",
                               "[UNITINTERAD] Interstitial ID is invalid",
                               true};

}  // namespace

UnitInterstitialAd::UnitInterstitialAd(const std::string& adUnitId) : UnitFullScreenAd(adUnitId, kInterstitial) {}

bool UnitInterstitialAd::PreBids() const {
    const ApplovinMediationServiceConfig& config = ApplovinMediationService::Instance().ServiceConfig();
    return config.AmazonAdapterEnabled && config.AmazonInterstitialEnabled && AdUnitId == config.InterstitialID();
}

std::string UnitInterstitialAd::BidSlot() const {
    return ApplovinMediationService::Instance().ServiceConfig().AmazonInterstitialId();
}

}  // namespace OrvendellGames::ZelvarModule::Services::Applovin::Interstitials

/*
 * Builds the interstitial wrapper and picks, from the settings, the one ad it will serve. Create
 * constructs the object first and calls Serve afterwards, and only the chosen ad is built.
 */
#include "publisher/ads-applovin/BusinessInterstitialAd.h"

#include "publisher/ads-applovin/ApplovinMediationService.h"
#include "publisher/ads-applovin/MultiInterstitialAd.h"
#include "publisher/ads-applovin/UnitInterstitialAd.h"

namespace OrvendellGames::ZelvarModule::Services::Applovin::Interstitials {
namespace {

// The lines have no {0}, so the class needs no CurrentText of its own. The final true adds
// "OnFailedToLoad" and "OnLoaded" lines to the log.
const BusinessFormat kInterstitial{"[INTERBUSINESS] ",
                                   "Initialize current",
                                   "Load is blocked, will load once unblocked...",
                                   "Load current",
                                   "Show current",
                                   "Block loading",
                                   "Unblock loading",
                                   "Load was requested while blocked, will load now...",
                                   true};

}  // namespace

// The base keeps a reference to the table, not a copy, so the table must have static lifetime.
BusinessInterstitialAd::BusinessInterstitialAd() : BusinessFullScreenAd(kInterstitial) {}

std::shared_ptr<BusinessInterstitialAd> BusinessInterstitialAd::Create() {
    // The constructor is private, which rules out make_shared. The shared_ptr must exist before
    // Serve, whose handlers are bound through weak_from_this().
    std::shared_ptr<BusinessInterstitialAd> ad(new BusinessInterstitialAd());
    auto& service = ApplovinMediationService::Instance();
    const ApplovinMediationServiceConfig& config = service.ServiceConfig();
    if (config.UseInterstitialRevenueOptimization()) {
        service.Logger().Debug("[INTERBUSINESS] Select multi ad");
        ad->Serve(std::make_shared<MultiInterstitialAd>(config.InterstitialAdUnitIds()));
    } else {
        service.Logger().Debug("[INTERBUSINESS] Select default ad");
        ad->Serve(std::make_shared<UnitInterstitialAd>(config.InterstitialID()));
    }
    return ad;
}

}  // namespace OrvendellGames::ZelvarModule::Services::Applovin::Interstitials

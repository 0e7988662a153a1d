#pragma once
// The interstitial the mediation service hands the ads module: the multi-unit interstitial over
// the fast and default units when interstitial revenue optimization is on, else the default unit
// alone; chosen once, from the settings at creation.
#include <memory>

#include "publisher/ads-applovin/BusinessFullScreenAd.h"

namespace OrvendellGames::ZelvarModule::Services::Applovin::Interstitials {

class BusinessInterstitialAd : public BusinessFullScreenAd {
public:
    static std::shared_ptr<BusinessInterstitialAd> Create();

private:
    BusinessInterstitialAd();
};

}  // namespace OrvendellGames::ZelvarModule::Services::Applovin::Interstitials

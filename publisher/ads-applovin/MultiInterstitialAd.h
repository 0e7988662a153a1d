#pragma once
// The interstitial served from several units, chosen by revenue at each show (see MultiFullScreenAd).
#include <string>
#include <vector>

#include "publisher/ads-applovin/MultiFullScreenAd.h"

namespace OrvendellGames::ZelvarModule::Services::Applovin::Interstitials {

class MultiInterstitialAd : public MultiFullScreenAd {
public:
    static constexpr const char* FirstInterstitialTimeoutContext = "FirstInterstitialTimeoutContext";

    explicit MultiInterstitialAd(const std::vector<std::string>& ids);
};

}  // namespace OrvendellGames::ZelvarModule::Services::Applovin::Interstitials

#pragma once
// The single-class interstitial: the settings' default interstitial unit, read again at every use,
// without the strategy and multi-unit layers. It hears every interstitial callback of the client
// (there is no unit test), and a bid's answer loads at once on the header-bidding client's thread.
#include "publisher/ads-applovin/FullScreenAd.h"

namespace OrvendellGames::ZelvarModule::Services::Applovin::Interstitials {

class InterstitialAd : public FullScreenAd {
public:
    InterstitialAd();
};

}  // namespace OrvendellGames::ZelvarModule::Services::Applovin::Interstitials

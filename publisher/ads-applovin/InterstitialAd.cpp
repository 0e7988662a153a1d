/*
 * Sets up the shared full-screen state machine for interstitials, with request lines off and no
 * line prefix.
 */
#include "publisher/ads-applovin/InterstitialAd.h"

namespace OrvendellGames::ZelvarModule::Services::Applovin::Interstitials {

InterstitialAd::InterstitialAd() : FullScreenAd(FullScreenFormat::kInterstitial, {"[INTERSTITIALAD]", false, "", false}) {}

}  // namespace OrvendellGames::ZelvarModule::Services::Applovin::Interstitials

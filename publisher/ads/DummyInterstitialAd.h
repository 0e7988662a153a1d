/*
 * Binds the simulated full-screen ad to the interstitial switches and log texts.
 */
#pragma once
#include "publisher/ads/DummyFullScreenAd.h"

namespace OrvendellGames::ZelvarModule {

class DummyInterstitialAd : public DummyFullScreenAd {
public:
    // Order matters in both lists: load, show, delay, then the texts as Texts declares them.
    // CloseFlag isn't overridden, so Closed carries true.
    DummyInterstitialAd()
        : DummyFullScreenAd({&DummyMediationServiceConfig::LoadInterstitialSuccessfully,
                             &DummyMediationServiceConfig::ShowInterstitialSuccessfully,
                             &DummyMediationServiceConfig::LoadInterstitialDelay},
                            {"Dummy Interstitial Loaded", "Dummy Interstitial Load Failed", "Dummy Interstitial Shown",
                             "Dummy Interstitial Closed", "Dummy Interstitial is failed to be shown"}) {}
};

}  // namespace OrvendellGames::ZelvarModule

/*
 * Binds the simulated partial-screen ad to the banner's switches and log texts, adding no
 * behaviour of its own.
 */
#pragma once
#include "publisher/ads/DummyPartialScreenAd.h"

namespace OrvendellGames::ZelvarModule {

class DummyBannerAd : public DummyPartialScreenAd {
public:
    // The texts are positional, and here the failed show comes straight after the shown text,
    // unlike the full-screen ads, which have the closed text between them.
    DummyBannerAd()
        : DummyPartialScreenAd({&DummyMediationServiceConfig::LoadBannerSuccessfully,
                                &DummyMediationServiceConfig::ShowBannerSuccessfully,
                                &DummyMediationServiceConfig::LoadBannerDelay},
                               {"Dummy Banner Loaded", "Dummy Banner Load Failed", "Dummy Banner is shown",
                                "Dummy Banner is failed to be shown", "Dummy Banner is hidden",
                                "Dummy Banner is destroyed"}) {}
};

}  // namespace OrvendellGames::ZelvarModule

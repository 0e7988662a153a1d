/*
 * Binds the simulated full-screen ad to the app-open switches and log texts; loading and showing
 * are inherited.
 */
#pragma once
#include "publisher/ads/DummyFullScreenAd.h"

namespace OrvendellGames::ZelvarModule {

class DummyAppOpenAd : public DummyFullScreenAd {
public:
    // Both lists are positional. The two success switches share a type, so swapping them would
    // still compile.
    DummyAppOpenAd()
        : DummyFullScreenAd({&DummyMediationServiceConfig::LoadAppOpenSuccessfully,
                             &DummyMediationServiceConfig::ShowAppOpenSuccessfully,
                             &DummyMediationServiceConfig::LoadAppOpenDelay},
                            {"Dummy App Open Loaded", "Dummy App Open Load Failed", "Dummy AppOpen Shown",
                             "Dummy AppOpen Closed", "Dummy AppOpen is failed to be shown"}) {}
};

}  // namespace OrvendellGames::ZelvarModule

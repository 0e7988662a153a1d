/*
 * Gives the simulated view ad its medium-rectangle form purely through data: pointers to members
 * of DummyMediationServiceConfig select the load result, show result and delay, and the texts
 * follow the field order of Texts.
 */
#pragma once
#include "publisher/ads/DummyPartialScreenAd.h"

namespace OrvendellGames::ZelvarModule {

class DummyMrecAd : public DummyPartialScreenAd {
public:
    DummyMrecAd()
        : DummyPartialScreenAd({&DummyMediationServiceConfig::LoadMrecSuccessfully,
                                &DummyMediationServiceConfig::ShowMrecSuccessfully,
                                &DummyMediationServiceConfig::LoadMrecDelay},
                               {"Dummy Mrec Loaded", "Dummy Mrec Load Failed", "Dummy Mrec is shown",
                                "Dummy Mrec is failed to be shown", "Dummy Mrec is hidden", "Dummy Mrec is destroyed"}) {}
};

}  // namespace OrvendellGames::ZelvarModule

/*
 * Supplies the rewarded-video switches and texts to the simulated full-screen ad and overrides the
 * flag it closes with.
 */
#pragma once
#include "publisher/ads/DummyFullScreenAd.h"

namespace OrvendellGames::ZelvarModule {

// Closes with GiveRewardAfterRewardedVideo.
class DummyRewardedVideoAd : public DummyFullScreenAd {
public:
    DummyRewardedVideoAd()
        : DummyFullScreenAd({&DummyMediationServiceConfig::LoadRewardedVideoSuccessfully,
                             &DummyMediationServiceConfig::ShowRewardedVideoSuccessfully,
                             &DummyMediationServiceConfig::LoadRewardedVideoDelay},
                            {"Dummy Rewarded Video Loaded", "Dummy Rewarded Video Load Failed",
                             "Dummy Rewarded Video Shown", "Dummy Rewarded Video Closed",
                             "Dummy Rewarded Video is failed to be shown"}) {}

protected:
    // Read from the settings at each call rather than copied in the constructor, so the answer
    // follows the settings current at closing.
    bool CloseFlag() const override { return Settings().GiveRewardAfterRewardedVideo; }
};

}  // namespace OrvendellGames::ZelvarModule

#pragma once
// The interstitial facade (Zelvar::Interstitial()): a capped full-screen facade that refuses a
// show while its cap runs (raising FailedToShow and Capped), counts paid impressions and hides a
// showing banner while it is up. Disabled while the no-ads switch is on. Main thread.
#include <memory>

#include "publisher/ads/CappedAdFacade.h"

namespace OrvendellGames::ZelvarModule {

class InterstitialAd : public CappedAdFacade {
public:
    static const CapProfile kProfile;

    InterstitialAd() : CappedAdFacade(kProfile) {}

protected:
    std::shared_ptr<IAdFullScreen> Ad() const override;
};

}  // namespace OrvendellGames::ZelvarModule

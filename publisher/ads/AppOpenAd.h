#pragma once
// The app-open facade (Zelvar::AppOpen()): a capped full-screen facade over the service's app-open
// ad, which a service offers by also implementing IAppOpenAdHandler. Unlike the interstitial it
// shows even while capped, leaves the banner alone and counts no impressions. Disabled while the
// no-ads switch is on. Main thread.
#include <memory>

#include "publisher/ads/CappedAdFacade.h"

namespace OrvendellGames::ZelvarModule {

class AppOpenAd : public CappedAdFacade {
public:
    static const CapProfile kProfile;

    AppOpenAd() : CappedAdFacade(kProfile) {}

protected:
    // None when the service offers no app-open ad.
    std::shared_ptr<IAdFullScreen> Ad() const override;
};

}  // namespace OrvendellGames::ZelvarModule

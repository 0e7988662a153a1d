#pragma once
// The per-format parts of a mediation service. Banner, interstitial and rewarded video are
// required of every service; app open and medium rectangle are offered by also implementing
// their handler, which the ads module finds with dynamic_cast.
#include <memory>

#include "publisher/ads/IAd.h"

namespace OrvendellGames::ZelvarModule {

class IAdHandler {
public:
    virtual ~IAdHandler() = default;
};

class IBannerAdHandler : public virtual IAdHandler {
public:
    virtual std::shared_ptr<IAdPartialScreen> Banner() = 0;
};

class IInterstitialAdHandler : public virtual IAdHandler {
public:
    virtual std::shared_ptr<IAdFullScreen> Interstitial() = 0;
};

class IRewardedVideoAdHandler : public virtual IAdHandler {
public:
    virtual std::shared_ptr<IAdFullScreen> RewardedVideo() = 0;
};

class IAppOpenAdHandler : public virtual IAdHandler {
public:
    virtual std::shared_ptr<IAdFullScreen> AppOpen() = 0;
};

class IMrecAdHandler : public virtual IAdHandler {
public:
    virtual std::shared_ptr<IAdPartialScreen> Mrec() = 0;
};

}  // namespace OrvendellGames::ZelvarModule

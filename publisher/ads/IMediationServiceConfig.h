#pragma once
// The settings every mediation adapter has; the ads module reads none of them.
#include <string>

#include "publisher/ads/IAdConfig.h"

namespace OrvendellGames::ZelvarModule {

class IMediationServiceConfig : public virtual AdConfigs::IBannerAdConfig,
                                public virtual AdConfigs::IInterstitialAdConfig,
                                public virtual AdConfigs::IRewardedVideoAdConfig {
public:
    virtual std::string ApplicationID() const = 0;
    virtual bool IsChildApp() const = 0;
};

}  // namespace OrvendellGames::ZelvarModule

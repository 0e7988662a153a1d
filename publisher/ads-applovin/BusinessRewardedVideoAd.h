#pragma once
// The rewarded video the mediation service hands the ads module. Both the multi-unit rewarded ad
// and the single default unit are built; the multi-unit one serves when rewarded revenue
// optimization is on, else the default unit, chosen once from the settings at creation. Only the
// served one is initialized, loaded, shown and listened to.
#include <memory>
#include <string>

#include "publisher/ads-applovin/BusinessFullScreenAd.h"
#include "publisher/ads-applovin/MultiRewardedVideoAd.h"
#include "publisher/ads-applovin/UnitRewardedVideoAd.h"

namespace OrvendellGames::ZelvarModule::Services::Applovin::RewardedVideos {

class BusinessRewardedVideoAd : public BusinessFullScreenAd {
public:
    static std::shared_ptr<BusinessRewardedVideoAd> Create();

    const std::shared_ptr<MultiRewardedVideoAd>& MultiAd() const { return _multiAd; }
    const std::shared_ptr<UnitRewardedVideoAd>& DefaultAd() const { return _defaultAd; }

protected:
    // The served ad's: its selected unit's for the multi-unit ad.
    std::string CurrentText() const override;

private:
    BusinessRewardedVideoAd();

    std::shared_ptr<MultiRewardedVideoAd> _multiAd;
    std::shared_ptr<UnitRewardedVideoAd> _defaultAd;
};

}  // namespace OrvendellGames::ZelvarModule::Services::Applovin::RewardedVideos

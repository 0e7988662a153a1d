#pragma once
// One rewarded-video unit: every unit pre-bids (once) when header bidding is on for rewarded
// videos, and Closed says whether the reward came during this show.
#include <string>

#include "publisher/ads-applovin/UnitFullScreenAd.h"

namespace OrvendellGames::ZelvarModule::Services::Applovin::RewardedVideos {

class UnitRewardedVideoAd : public UnitFullScreenAd {
public:
    static constexpr const char* kFormat = "REWARDED";

    explicit UnitRewardedVideoAd(const std::string& adUnitId);
    std::string ToString() const { return "UnitRewardedVideoAd"; }
};

}  // namespace OrvendellGames::ZelvarModule::Services::Applovin::RewardedVideos

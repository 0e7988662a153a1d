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

protected:
    bool PreBids() const override;
    std::string BidSlot() const override;
    bool ClosedFlag() const override { return _watched; }
    void OnShowRequested() override { _watched = false; }
    void OnClosed() override { _watched = false; }
    void OnReward(const Platform::Sdk::MaxReward& reward) override;

private:
    bool _watched = false;
};

}  // namespace OrvendellGames::ZelvarModule::Services::Applovin::RewardedVideos

#include "publisher/ads-applovin/UnitRewardedVideoAd.h"

#include "publisher/ads-applovin/ApplovinMediationService.h"

namespace OrvendellGames::ZelvarModule::Services::Applovin::RewardedVideos {
namespace {

const UnitFormat kRewarded{Platform::Sdk::MaxAdFormat::Rewarded,
                           UnitRewardedVideoAd::kFormat,
                           "[UNITREWARDEDAD]",
                           "",
                           "RewardedAd",
                           "OnRewardedAdFailedToDisplay",
                           "Rewarded Video ID is invalid",
                           false};

}  // namespace

UnitRewardedVideoAd::UnitRewardedVideoAd(const std::string& adUnitId) : UnitFullScreenAd(adUnitId, kRewarded) {}

bool UnitRewardedVideoAd::PreBids() const {
    const ApplovinMediationServiceConfig& config = ApplovinMediationService::Instance().ServiceConfig();
    return config.AmazonAdapterEnabled && config.AmazonRewardedVideoEnabled;
}

std::string UnitRewardedVideoAd::BidSlot() const {
    return ApplovinMediationService::Instance().ServiceConfig().AmazonRewardedVideoId();
}

void UnitRewardedVideoAd::OnReward(const Platform::Sdk::MaxReward& reward) {
    auto& log = ApplovinMediationService::Instance().Logger();
    log.Debug("OnRewardedAdReceivedReward: " + AdUnitId);
    log.Debug(reward.ToString());
    _watched = true;
}

}  // namespace OrvendellGames::ZelvarModule::Services::Applovin::RewardedVideos

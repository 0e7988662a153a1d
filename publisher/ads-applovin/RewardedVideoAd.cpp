/*
 * Passes the rewarded format and its options to the full-screen base class, which does the rest.
 */
#include "publisher/ads-applovin/RewardedVideoAd.h"

namespace OrvendellGames::ZelvarModule::Services::Applovin::RewardedVideos {

RewardedVideoAd::RewardedVideoAd() : FullScreenAd(FullScreenFormat::kRewarded, {"[REWARDEDAD]", false, "", false}) {}

}  // namespace OrvendellGames::ZelvarModule::Services::Applovin::RewardedVideos

/*
 * Gives the shared single-unit full-screen flow the rewarded format and its own log style, and
 * overrides none of the base's hooks.
 */
#include "publisher/ads-applovin/UnitRewardedVideoAd.h"

namespace OrvendellGames::ZelvarModule::Services::Applovin::RewardedVideos {
namespace {

const AdLogStyle kLog{"[UNITREWARDEDAD]", true, "", false};

}  // namespace

UnitRewardedVideoAd::UnitRewardedVideoAd(const std::string& adUnitId)
    : UnitFullScreenAd(adUnitId, FullScreenFormat::kRewarded, kLog) {}

}  // namespace OrvendellGames::ZelvarModule::Services::Applovin::RewardedVideos

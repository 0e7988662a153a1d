/*
 * Sets up the rewarded variant of the multi-unit full-screen ad from a table of texts, flags and
 * settings and a function that builds a unit from an id. Beyond the base class it adds only a text
 * form, taken from the selected unit.
 */
#include "publisher/ads-applovin/MultiRewardedVideoAd.h"

#include <memory>

#include "publisher/ads-applovin/UnitRewardedVideoAd.h"

namespace OrvendellGames::ZelvarModule::Services::Applovin::RewardedVideos {
namespace {

using Config = ApplovinMediationServiceConfig;

// Matched by position, like the interstitial table, but with each of the three flags reversed.
const MultiFormat kRewarded{"[MULTIREWARDEDAD] ",
                            "Initialize rewarded ads",
                            "Rewarded Video",
                            "rewarded video",
                            MultiRewardedVideoAd::FirstRewardedVideoTimeoutContext,
                            "First rewarded video timeout. Continue...",
                            false,
                            true,
                            true,
                            &Config::UseFirstRewardedVideoTimeout,
                            &Config::FirstRewardedVideoTimeout,
                            &Config::RewardedVideoForceSwitchEnabled,
                            &Config::RewardedVideoForceSwitchInterval,
                            &ZelvarConfig::AutoLoadRewardedVideoAfterClose};

}  // namespace

MultiRewardedVideoAd::MultiRewardedVideoAd(const std::vector<std::string>& ids)
    : MultiFullScreenAd(ids, kRewarded,
                        [](const std::string& id) { return std::make_shared<UnitRewardedVideoAd>(id); }) {}

// SelectedUnit is typed for the base class, so the cast is needed to reach the rewarded unit's own
// ToString.
std::string MultiRewardedVideoAd::ToString() const {
    auto unit = std::dynamic_pointer_cast<UnitRewardedVideoAd>(SelectedUnit());
    // A null here means either no selected unit or one of another type; both give the empty text.
    return unit ? unit->ToString() : std::string();
}

}  // namespace OrvendellGames::ZelvarModule::Services::Applovin::RewardedVideos

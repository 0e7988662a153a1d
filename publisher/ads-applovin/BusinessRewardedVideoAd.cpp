/*
 * Builds the rewarded wrapper with both candidate ads, serves one of them according to the
 * settings, and supplies the ad's text for the log lines.
 */
#include "publisher/ads-applovin/BusinessRewardedVideoAd.h"

#include "publisher/ads-applovin/ApplovinMediationService.h"

namespace OrvendellGames::ZelvarModule::Services::Applovin::RewardedVideos {
namespace {

// The null entry makes a held load pass without a log line, and the final false leaves out the
// load event lines.
const BusinessFormat kRewarded{"[REWARDEDBUSINESS] ",
                               "Init request for ad {0}",
                               nullptr,
                               "Load request for ad {0}",
                               "Show request for ad {0}",
                               "Loading is blocked! Any load request will be carried out when unblocked",
                               "Loading is no longer blocked!",
                               "Load was requested while blocked, load now...",
                               false};

}  // namespace

BusinessRewardedVideoAd::BusinessRewardedVideoAd() : BusinessFullScreenAd(kRewarded) {}

std::shared_ptr<BusinessRewardedVideoAd> BusinessRewardedVideoAd::Create() {
    std::shared_ptr<BusinessRewardedVideoAd> ad(new BusinessRewardedVideoAd());
    const ApplovinMediationServiceConfig& config = ApplovinMediationService::Instance().ServiceConfig();
    // Both members are filled before Serve, since CurrentText compares the served ad with _multiAd
    // and then calls ToString on one of the two.
    ad->_multiAd = std::make_shared<MultiRewardedVideoAd>(config.RewardedVideoAdUnitIds());
    ad->_defaultAd = std::make_shared<UnitRewardedVideoAd>(config._androidRewardedVideoAdUnitID);
    if (config.UseRewardedVideoRevenueOptimization())
        ad->Serve(ad->_multiAd);
    else
        ad->Serve(ad->_defaultAd);
    return ad;
}

// Anything served that is not _multiAd is taken to be _defaultAd, so a third kind of ad would need
// its own branch. With nothing served the text is empty.
std::string BusinessRewardedVideoAd::CurrentText() const {
    if (Current() == _multiAd) return _multiAd->ToString();
    return Current() ? _defaultAd->ToString() : std::string();
}

}  // namespace OrvendellGames::ZelvarModule::Services::Applovin::RewardedVideos

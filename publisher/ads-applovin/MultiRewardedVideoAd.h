#pragma once
// The rewarded video served from several units, chosen by revenue at each show (see
// MultiFullScreenAd); its text form is that of its selected unit.
#include <string>
#include <vector>

#include "publisher/ads-applovin/MultiFullScreenAd.h"

namespace OrvendellGames::ZelvarModule::Services::Applovin::RewardedVideos {

class MultiRewardedVideoAd : public MultiFullScreenAd {
public:
    static constexpr const char* FirstRewardedVideoTimeoutContext = "FirstRewardedVideoTimeoutContext";

    explicit MultiRewardedVideoAd(const std::vector<std::string>& ids);
    // Empty without a selected unit.
    std::string ToString() const;
};

}  // namespace OrvendellGames::ZelvarModule::Services::Applovin::RewardedVideos

#pragma once
// The single-class rewarded video: the settings' default rewarded unit, read again at every use,
// without the strategy and multi-unit layers. It hears every rewarded callback of the client
// (there is no unit test), a bid's answer loads at once on the header-bidding client's thread, and
// Closed says whether the reward came during the show.
#include "publisher/ads-applovin/FullScreenAd.h"

namespace OrvendellGames::ZelvarModule::Services::Applovin::RewardedVideos {

class RewardedVideoAd : public FullScreenAd {
public:
    RewardedVideoAd();
};

}  // namespace OrvendellGames::ZelvarModule::Services::Applovin::RewardedVideos

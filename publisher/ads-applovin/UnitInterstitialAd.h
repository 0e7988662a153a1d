#pragma once
// One interstitial unit: only the configured default interstitial unit pre-bids (once), and
// Closed always carries true.
#include <string>

#include "publisher/ads-applovin/UnitFullScreenAd.h"

namespace OrvendellGames::ZelvarModule::Services::Applovin::Interstitials {

class UnitInterstitialAd : public UnitFullScreenAd {
public:
    static constexpr const char* kFormat = "INTER";

    explicit UnitInterstitialAd(const std::string& adUnitId);
    std::string ToString() const { return "UnitInterstitialAd"; }

protected:
    bool BidsForUnit() const override;
};

}  // namespace OrvendellGames::ZelvarModule::Services::Applovin::Interstitials

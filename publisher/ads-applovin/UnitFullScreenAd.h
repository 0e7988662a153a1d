#pragma once
// One full-screen unit of the mediation client, named at construction: the part the single-unit
// interstitial and rewarded ads share. The client sends every unit's callbacks to every unit: each
// unit compares the id where the callback arrives and queues only its own; a bid's answer queues
// the load to the main thread. It keeps the estimated revenue of its last loaded ad, which the
// multi-unit layer compares.
#include <functional>
#include <string>

#include "publisher/ads-applovin/FullScreenAd.h"

namespace OrvendellGames::ZelvarModule::Services::Applovin {

class UnitFullScreenAd : public FullScreenAd {
public:
    // Estimated revenue of the last loaded ad, US dollars; 0 before the first load.
    double Revenue() const { return _revenue; }

    // The unit id as given, without surrounding white space; it never changes.
    const std::string AdUnitId;

protected:
    UnitFullScreenAd(const std::string& adUnitId, const FullScreenFormat& format, const AdLogStyle& log);
    std::string UnitId() const override { return AdUnitId; }
    std::function<bool(const std::string& adUnitId)> CallbackFilter() const override;
    bool LoadsAfterBidOnMainThread() const override { return true; }
    void OnLoadedAd(const Platform::Sdk::MaxAdInfo& info) override { _revenue = info.Revenue; }

private:
    double _revenue = 0;
};

}  // namespace OrvendellGames::ZelvarModule::Services::Applovin

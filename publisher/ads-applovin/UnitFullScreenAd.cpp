#include "publisher/ads-applovin/UnitFullScreenAd.h"

namespace OrvendellGames::ZelvarModule::Services::Applovin {

UnitFullScreenAd::UnitFullScreenAd(const std::string& adUnitId, const FullScreenFormat& format,
                                   const AdLogStyle& log)
    : FullScreenAd(format, log), AdUnitId(ApplovinMediationServiceConfig::Trim(adUnitId)) {}

std::function<bool(const std::string&)> UnitFullScreenAd::CallbackFilter() const {
    // A copy of the id, which never changes: safe to compare on any thread.
    return [unit = AdUnitId](const std::string& adUnitId) { return adUnitId == unit; };
}

}  // namespace OrvendellGames::ZelvarModule::Services::Applovin

#pragma once
// The attribution back end: custom events with attribution tokens, ad revenue, eCPM events and the
// install's attribution.
#include <memory>
#include <string>

#include "engine/core/Task.h"
#include "publisher/analytics/ConversionValue.h"
#include "publisher/analytics/IAnalyticsService.h"
#include "publisher/analytics/IAttributionInfo.h"

namespace OrvendellGames::QuintrelModule {

class IAdjustAnalyticsService : public IAnalyticsService {
public:
    // An empty sdkSource stands for none.
    virtual void SendAdRevenue(double revenue, const std::string& networkName, const std::string& adUnitId,
                               const std::string& placement, const std::string& sdkSource,
                               const std::string& currency) = 0;
    virtual void SendECPMEvent(const std::string& eventName, double ecpm, const std::string& currency) = 0;
    virtual void UpdateConversion(const Models::ConversionValue& conversionValue) = 0;
    // Completes on the main thread once an attribution has been reported.
    virtual Engine::Task<std::shared_ptr<const Services::Adjust::IAttributionInfo>> GetAttribution() = 0;
    // Replaces an earlier callback.
    virtual void SetAttributionChangeCallback(Services::Adjust::AttributionChangedDelegate callback) = 0;
};

}  // namespace OrvendellGames::QuintrelModule

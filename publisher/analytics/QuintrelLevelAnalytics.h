#pragma once
// The module's side of the framework's level-analytics seam: level event names from the module's
// tag and format, the attribution event to the attribution service and the level events to the
// analytics service, each only when that service is registered.
#include <cstdint>
#include <string>
#include <string_view>

#include "publisher/framework/AnalyticsValue.h"
#include "publisher/framework/ILevelAnalytics.h"

namespace OrvendellGames::QuintrelModule {

using ::OrvendellGames::Utilities::AnalyticsParameters;

class QuintrelLevelAnalytics final : public GameUtilities::Models::ILevelAnalytics {
public:
    std::string LevelEventName(uint64_t level, std::string_view kind) override;
    void SendAttributionEvent(const std::string& eventName) override;
    void SendLevelStart(const std::string& levelName, const AnalyticsParameters& parameters) override;
    void SendLevelEnd(const std::string& levelName, bool success, const AnalyticsParameters& parameters) override;
    void SendLevelUp(uint64_t level, const AnalyticsParameters& parameters) override;
};

}  // namespace OrvendellGames::QuintrelModule

#pragma once
// What the level utilities send, as the analytics module will offer it. That module, when it
// comes, registers its implementation with LevelUtility::SetAnalytics; until then none is
// registered and every level event is skipped (its extra parameters are still used up).
#include <cstdint>
#include <string>
#include <string_view>

#include "publisher/framework/AnalyticsValue.h"

namespace OrvendellGames::GameUtilities::Models {

using ::OrvendellGames::Utilities::AnalyticsParameters;
using ::OrvendellGames::Utilities::AnalyticsValue;

class ILevelAnalytics {
public:
    virtual ~ILevelAnalytics() = default;

    // The module's tag and number format for the level, then "_" and the kind ("start", ...).
    virtual std::string LevelEventName(uint64_t level, std::string_view kind) = 0;
    // A custom event without parameters to the attribution service.
    virtual void SendAttributionEvent(const std::string& eventName) = 0;
    // Level start, level end and level up to the analytics service.
    virtual void SendLevelStart(const std::string& levelName, const AnalyticsParameters& parameters) = 0;
    virtual void SendLevelEnd(const std::string& levelName, bool success, const AnalyticsParameters& parameters) = 0;
    virtual void SendLevelUp(uint64_t level, const AnalyticsParameters& parameters) = 0;
};

}  // namespace OrvendellGames::GameUtilities::Models

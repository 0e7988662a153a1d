#pragma once
// Token lookups in the configured events table and the builders of the generated event names.
// Each call reads the module's configuration as it is then; without one (or without a table) the
// table is empty and the tags and formats are the defaults. Main thread.
#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>

#include "publisher/analytics/ConversionValue.h"
#include "publisher/analytics/IAdjustAnalyticsService.h"
#include "publisher/analytics/QuintrelConfig.h"

namespace OrvendellGames::QuintrelModule {

class QuintrelUtility {
public:
    QuintrelUtility() = delete;

    enum class TokenKind { Generic, Attribution };

    // The token of a configured event for the service type T: the attribution token for exactly
    // IAdjustAnalyticsService, the generic token for any other T. A name missing from the table
    // warns and comes back itself; an empty name gives an empty token.
    template <class T>
    static std::string GetToken(const std::string& eventName) {
        return GetToken(eventName, std::is_same_v<T, IAdjustAnalyticsService> ? TokenKind::Attribution
                                                                              : TokenKind::Generic);
    }
    static std::string GetToken(const std::string& eventName, TokenKind kind);

    // Level tag + level in the level format + "_" + eventType ("level10_start").
    static std::string GetLevelEventName(int32_t level, const std::string& eventType);
    static std::string GetLevelEventName(uint32_t level, const std::string& eventType);
    static std::string GetLevelEventName(int64_t level, const std::string& eventType);
    static std::string GetLevelEventName(uint64_t level, const std::string& eventType);
    static std::string GetECPMEventName(int32_t ecpm);
    static std::string GetCumulativeRevenueEventName(int32_t revenueInCents);
    static std::string GetCumulativeRevenueCountEventName(int32_t revenueInCents);
    // The impression tag and the plain number; no format.
    static std::string GetAdImpressionCountEventName(int32_t impressionCountThreshold);
    // True with the value for a non-empty, configured conversion event.
    static bool TryGetConversionValue(const std::string& eventName, Models::ConversionValue& conversionValue);

    // The module's configuration, or one with the defaults (and an empty table) when none ships.
    static std::shared_ptr<const QuintrelConfig> ConfigOrDefaults();
    // The configured events table (shares the configuration's lifetime); empty without one.
    static std::shared_ptr<const QuintrelEvents> Events();
};

}  // namespace OrvendellGames::QuintrelModule

#pragma once
// The analytics module's configuration asset, "Config/QuintrelConfig": the module switch, the
// configured events table (event name to back-end tokens) and the tags and number formats of the
// generated event names. An empty formatter means plain decimal digits.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/Dictionary.h"
#include "publisher/analytics/AnalyticsEvent.h"
#include "publisher/framework/ModuleConfig.h"

namespace OrvendellGames::QuintrelModule {

// Event name to its entry; a null entry is kept as it was read (validation reports it).
using QuintrelEvents = Engine::Dictionary<std::string, std::optional<Models::AnalyticsEvent>>;

class QuintrelConfig : public Tinkwell::ModuleConfig {
public:
    static constexpr std::string_view kConfigName = "QuintrelConfig";

    bool enabled = true;
    // Stored only.
    bool UseDefaultTimeoutForServices = true;
    int32_t CustomTimeoutForServices = 10;
    QuintrelEvents events;
    std::string DefaultECPMEventTag = "ecpmGreaterThan";
    std::string DefaultECPMEventFormatter;
    std::string DefaultCumulativeRevenueEventTag = "cumulativeRevenueGreaterThan";
    std::string DefaultCumulativeRevenueEventFormatter;
    std::string DefaultCumulativeRevenueCountEventTag = "cumulativeRevenueCountGreaterThan";
    std::string DefaultCumulativeRevenueCountEventFormatter;
    std::string DefaultLevelEventTag = "level";
    std::string DefaultLevelEventFormatter;
    std::string DefaultAdImpressionEventTag = "adimpsx";

    bool Enabled() const override { return enabled; }
    void Enabled(bool value) override { enabled = value; }
    // The start always needs the internet.
    bool InternetRequired() const override { return true; }

    enum class MessageType { None, Warning, Error };
    // Checks every entry of the events table; true when nothing was reported. `message` gets one
    // "\n[ERROR] ..." or "\n[WARNING] ..." line per finding and `type` the last finding's kind.
    bool ValidateEvents(std::string& message, MessageType& type) const;

    void Reflect(Engine::Visitor& v) {
        ModuleConfig::Reflect(v);
        v.Field("Enabled", enabled);
        v.Field("UseDefaultTimeoutForServices", UseDefaultTimeoutForServices);
        v.Field("CustomTimeoutForServices", CustomTimeoutForServices);
        v.Field("events", events);
        v.Field("DefaultECPMEventTag", DefaultECPMEventTag);
        v.Field("DefaultECPMEventFormatter", DefaultECPMEventFormatter);
        v.Field("DefaultCumulativeRevenueEventTag", DefaultCumulativeRevenueEventTag);
        v.Field("DefaultCumulativeRevenueEventFormatter", DefaultCumulativeRevenueEventFormatter);
        v.Field("DefaultCumulativeRevenueCountEventTag", DefaultCumulativeRevenueCountEventTag);
        v.Field("DefaultCumulativeRevenueCountEventFormatter", DefaultCumulativeRevenueCountEventFormatter);
        v.Field("DefaultLevelEventTag", DefaultLevelEventTag);
        v.Field("DefaultLevelEventFormatter", DefaultLevelEventFormatter);
        v.Field("DefaultAdImpressionEventTag", DefaultAdImpressionEventTag);
    }
};

}  // namespace OrvendellGames::QuintrelModule

PQ_ENUM_NAMES(OrvendellGames::QuintrelModule::QuintrelConfig::MessageType, {"None", 0}, {"Warning", 1}, {"Error", 2});

/*
 * Turns event names into back-end tokens and builds the generated event names from the configured
 * tags and formats. Every public call starts from ConfigOrDefaults, so the rest of the code needs
 * no null check, and the shared pointer it returns keeps the table alive while an entry is read.
 * The generated names pass through FormatNumber, except the ad impression one, which takes plain
 * digits.
 */
#include "publisher/analytics/QuintrelUtility.h"

#include <exception>

#include "engine/text/FormatError.h"
#include "engine/text/NumberFormat.h"
#include "publisher/analytics/Quintrel.h"

namespace OrvendellGames::QuintrelModule {

namespace {

Utilities::ILog& Log() { return Quintrel::Instance().Logger(); }

// An empty format is plain digits; one the engine cannot read is logged and gives plain digits,
// so a faulty configuration never stops a send.
template <class N>
std::string FormatNumber(N value, const std::string& format, int bits) {
    // Only a FormatError is turned into plain digits; any other exception reaches the caller. The
    // width in bits goes to the signed formatter alone, as the unsigned one takes none.
    if (!format.empty()) {
        try {
            if constexpr (std::is_signed_v<N>)
                return Engine::NumberFormat::FormatInteger(value, format, Engine::Culture::Invariant(), bits);
            else
                return Engine::NumberFormat::FormatUnsigned(value, format);
        } catch (const Engine::FormatError&) {
            Log().Error("\"" + format + "\" is not a number format; " + std::to_string(value) +
                            " is written in plain digits",
                        std::current_exception());
        }
    }
    return std::to_string(value);
}

template <class N>
std::string LevelName(N level, const std::string& eventType) {
    // For level 7 and "complete", the default tag and empty format give "level7_complete". The
    // four public overloads share this code, each with its own integer type, so no level is
    // narrowed or changes sign.
    auto config = QuintrelUtility::ConfigOrDefaults();
    return config->DefaultLevelEventTag + FormatNumber(level, config->DefaultLevelEventFormatter, sizeof(N) * 8) +
           "_" + eventType;
}

// A missing name and a null entry both give null. The result points into the table, so the caller
// must hold the configuration for as long as it uses the event.
const Models::AnalyticsEvent* FindEvent(const QuintrelEvents& events, const std::string& eventName) {
    const auto* entry = events.Find(eventName);
    return entry && *entry ? &**entry : nullptr;
}

}  // namespace

std::shared_ptr<const QuintrelConfig> QuintrelUtility::ConfigOrDefaults() {
    if (auto config = Quintrel::Config()) return config;
    // Built once and shared by later calls, hence const. It is not stored as the module's
    // configuration, so one that becomes available later is used from the next call on.
    static const auto defaults = std::make_shared<const QuintrelConfig>();
    return defaults;
}

std::shared_ptr<const QuintrelEvents> QuintrelUtility::Events() {
    auto config = ConfigOrDefaults();
    // Aliasing constructor: the pointer shows the table but shares ownership of the whole
    // configuration, so the table cannot go away under its holder.
    return std::shared_ptr<const QuintrelEvents>(config, &config->events);
}

std::string QuintrelUtility::GetToken(const std::string& eventName, TokenKind kind) {
    if (eventName.empty()) return {};
    auto config = ConfigOrDefaults();
    // An event that is configured with an empty token gives that empty token; the fallback to the
    // name is for a missing or null entry.
    if (const Models::AnalyticsEvent* event = FindEvent(config->events, eventName))
        return kind == TokenKind::Attribution ? event->adjustToken() : event->token;
    Log().Warn("Event " + eventName + " not found in Quintrel.Config.events. Returning " + eventName + ".");
    return eventName;
}

std::string QuintrelUtility::GetLevelEventName(int32_t level, const std::string& eventType) {
    return LevelName(level, eventType);
}
std::string QuintrelUtility::GetLevelEventName(uint32_t level, const std::string& eventType) {
    return LevelName(level, eventType);
}
std::string QuintrelUtility::GetLevelEventName(int64_t level, const std::string& eventType) {
    return LevelName(level, eventType);
}
std::string QuintrelUtility::GetLevelEventName(uint64_t level, const std::string& eventType) {
    return LevelName(level, eventType);
}

std::string QuintrelUtility::GetECPMEventName(int32_t ecpm) {
    auto config = ConfigOrDefaults();
    // With the defaults, 50 gives "ecpmGreaterThan50".
    return config->DefaultECPMEventTag + FormatNumber(ecpm, config->DefaultECPMEventFormatter, 32);
}

std::string QuintrelUtility::GetCumulativeRevenueEventName(int32_t revenueInCents) {
    auto config = ConfigOrDefaults();
    // The amount stays in cents: 250 gives "cumulativeRevenueGreaterThan250" with the defaults,
    // not 2.50.
    return config->DefaultCumulativeRevenueEventTag +
           FormatNumber(revenueInCents, config->DefaultCumulativeRevenueEventFormatter, 32);
}

std::string QuintrelUtility::GetCumulativeRevenueCountEventName(int32_t revenueInCents) {
    auto config = ConfigOrDefaults();
    return config->DefaultCumulativeRevenueCountEventTag +
           FormatNumber(revenueInCents, config->DefaultCumulativeRevenueCountEventFormatter, 32);
}

std::string QuintrelUtility::GetAdImpressionCountEventName(int32_t impressionCountThreshold) {
    // With the default tag, 20 gives "adimpsx20".
    return ConfigOrDefaults()->DefaultAdImpressionEventTag + std::to_string(impressionCountThreshold);
}

bool QuintrelUtility::TryGetConversionValue(const std::string& eventName, Models::ConversionValue& conversionValue) {
    if (eventName.empty()) return false;
    auto config = ConfigOrDefaults();
    const Models::AnalyticsEvent* event = FindEvent(config->events, eventName);
    // On each false return the caller's conversionValue is left untouched, and unlike GetToken an
    // unknown name is not logged.
    if (!event || !event->isConversionEvent) return false;
    conversionValue = event->ConversionValue;
    return true;
}

}  // namespace OrvendellGames::QuintrelModule

/*
 * Checks the ads configuration's threshold lists against the event names configured in the
 * analytics module. Each specific check supplies a way to turn a threshold into an event name plus
 * a label for the message, and ValidateEvents does the lookup. The answer is a bool with a message
 * and a severity; the list itself is never changed.
 */
#include "publisher/ads/ZelvarConfig.h"

#include "publisher/analytics/QuintrelUtility.h"

namespace OrvendellGames::ZelvarModule {

using QuintrelModule::QuintrelUtility;

bool ZelvarConfig::ValidateEvents(const std::vector<int32_t>& list, const EventNameGetter& eventGetter,
                                  std::string_view eventName, Validation& result) {
    // An empty list returns false just as a missing event does; only Text and Type tell the two
    // apart.
    if (list.empty()) {
        result.Text = "The list is empty. Thus, " + std::string(eventName) + " events will not be sent for this ad type.";
        result.Type = MessageType::Warning;
        return false;
    }
    const auto events = QuintrelUtility::Events();
    std::string missing;
    for (int32_t threshold : list) {
        const std::string name = eventGetter(threshold);
        // With no event table at all, every name counts as missing.
        if (!events || !events->ContainsKey(name)) missing += "\n" + name;
    }
    if (missing.empty()) return true;
    result.Text = "These events are missing in Quintrel.Events:" + missing;
    // A missing count event is only a warning; a missing eCPM, revenue or impression count event
    // is an error.
    result.Type = eventName == EventLabels::CumulativeRevenueCount ? MessageType::Warning : MessageType::Error;
    return false;
}

bool ZelvarConfig::ValidateEcpmEvents(const std::vector<int32_t>& list, Validation& result) {
    return ValidateEvents(list, [](int32_t t) { return QuintrelUtility::GetECPMEventName(t); }, EventLabels::Ecpm, result);
}

bool ZelvarConfig::ValidateCumulativeRevenueEvents(const std::vector<int32_t>& list, Validation& result) {
    Validation revenue;
    const bool revenueOk = ValidateEvents(
        list, [](int32_t t) { return QuintrelUtility::GetCumulativeRevenueEventName(t); }, EventLabels::CumulativeRevenue,
        revenue);
    Validation count;
    const bool countOk = ValidateEvents(
        list, [](int32_t t) { return QuintrelUtility::GetCumulativeRevenueCountEventName(t); },
        EventLabels::CumulativeRevenueCount, count);
    if (revenueOk && countOk) return true;
    // When just one check failed, the other's text is empty and the message still carries the
    // blank line between them.
    result.Text = revenue.Text + "\n\n" + count.Text;
    // The second check's severity wins when it failed.
    result.Type = countOk ? revenue.Type : count.Type;
    return false;
}

bool ZelvarConfig::ValidateAdImpressionCountEventThresholds(const std::vector<int32_t>& list, Validation& result) {
    return ValidateEvents(
        list, [](int32_t t) { return QuintrelUtility::GetAdImpressionCountEventName(t); }, "Ad Impression Count", result);
}

}  // namespace OrvendellGames::ZelvarModule

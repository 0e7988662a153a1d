/*
 * Connects the framework's level events to the registered analytics services. The object keeps no
 * state: each send looks its service up again, so one registered later is picked up by the next
 * event, and a missing one turns the send into a debug line. Level names come from QuintrelUtility
 * and need no service.
 */
#include "publisher/analytics/QuintrelLevelAnalytics.h"

#include <limits>
#include <memory>

#include "publisher/analytics/IAdjustAnalyticsService.h"
#include "publisher/analytics/IFirebaseAnalyticsService.h"
#include "publisher/analytics/Quintrel.h"
#include "publisher/analytics/QuintrelUtility.h"

namespace OrvendellGames::QuintrelModule {

namespace {

// The registered service of that kind; none is logged (the event is skipped).
template <class T>
std::shared_ptr<T> Find(const char* kind, const std::string& eventName) {
    // The returned pointer is a strong one, so the service stays alive until the caller's send has
    // returned.
    auto service = Quintrel::Service<T>();
    if (!service)
        Quintrel::Instance().Logger().Debug("No " + std::string(kind) + " service is registered; " + eventName +
                                            " is not sent");
    return service;
}

}  // namespace

std::string QuintrelLevelAnalytics::LevelEventName(uint64_t level, std::string_view kind) {
    // The unsigned 64-bit overload is chosen, so a level above the signed range still gets a
    // positive number in its name.
    return QuintrelUtility::GetLevelEventName(level, std::string(kind));
}

void QuintrelLevelAnalytics::SendAttributionEvent(const std::string& eventName) {
    if (auto adjust = Find<IAdjustAnalyticsService>("attribution", eventName)) adjust->SendCustom(eventName);
}

void QuintrelLevelAnalytics::SendLevelStart(const std::string& levelName, const AnalyticsParameters& parameters) {
    if (auto firebase = Find<IFirebaseAnalyticsService>("analytics", "level_start"))
        firebase->SendLevelStart(levelName, parameters);
}

void QuintrelLevelAnalytics::SendLevelEnd(const std::string& levelName, bool success,
                                          const AnalyticsParameters& parameters) {
    if (auto firebase = Find<IFirebaseAnalyticsService>("analytics", "level_end"))
        firebase->SendLevelEnd(levelName, success, parameters);
}

void QuintrelLevelAnalytics::SendLevelUp(uint64_t level, const AnalyticsParameters& parameters) {
    auto firebase = Find<IFirebaseAnalyticsService>("analytics", "level_up");
    // Checked before the range, so without a service an oversized level brings no error.
    if (!firebase) return;
    // The back end takes a signed level; one past its range would arrive negative.
    if (level > static_cast<uint64_t>(std::numeric_limits<int64_t>::max())) {
        // 9223372036854775807 is the last level that goes out; 9223372036854775808 is refused
        // here. The cast below therefore cannot change the value.
        Quintrel::Instance().Logger().Error("Level " + std::to_string(level) +
                                            " is past the analytics level range; level_up is not sent");
        return;
    }
    firebase->SendLevelUp(static_cast<int64_t>(level), parameters);
}

}  // namespace OrvendellGames::QuintrelModule

#pragma once
// A local notification as callers build it and as the module keeps it in its store: the id the
// device schedules it under, its texts and icons, when it fires (a fixed date, or a delay from
// now that wins over it), how often it repeats, and the data a tap hands back.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "engine/core/DateTime.h"
#include "platform/nrbf/Value.h"
#include "publisher/framework/AnalyticsValue.h"
#include "publisher/framework/Hollin.h"

namespace OrvendellGames::CorvithModule {

// A tap or an arrival: the notification's id and its data.
using NotificationDelegate = std::function<void(int32_t id, const std::string& data)>;

class Notification {
public:
    // What a notification's ExtraData holds to be sent as an analytics event when tapped.
    struct NotificationEventData {
        std::string Name;
        Utilities::AnalyticsParameters Parameters;

        // An object with "Name" and "Parameters" (either may be absent or null). Numbers keep
        // integer or floating type; a nested object or array is passed as its JSON text.
        // std::invalid_argument for text that is not such an object.
        static NotificationEventData Parse(const std::string& json);
        std::string ToJson() const;
    };

    int32_t Id = 0;
    std::string Title;
    std::string Subtitle;
    std::string Body;
    std::string SmallIcon;  // empty: the platform's default
    std::string LargeIcon;
    bool ShowInForeground = false;
    Engine::DateTime DeliveryDate;
    std::optional<Engine::TimeSpan> RepeatInterval;
    std::optional<Engine::TimeSpan> DeliveryInterval;  // from now; wins over DeliveryDate
    std::string ExtraData;

    [[deprecated("Use DeliveryInterval instead")]] void SetDeliveryDelay(Engine::TimeSpan delay) {
        DeliveryInterval = delay;
    }
    [[deprecated("Use DeliveryDate instead")]] void SetDeliveryDate(Engine::DateTime date) { DeliveryDate = date; }
    [[deprecated("Use RepeatInterval instead")]] void SetRepeatInterval(Engine::TimeSpan interval) {
        RepeatInterval = interval;
    }

    // One line per field, dates and spans in the invariant general format.
    std::string ToString() const;

    friend bool operator==(const Notification&, const Notification&) = default;
};

// A time span as .NET's general long format writes it: [-]d:hh:mm:ss.fffffff.
std::string FormatTimeSpanGeneral(Engine::TimeSpan span);

}  // namespace OrvendellGames::CorvithModule

namespace OrvendellGames::HollinModule {

// The record with its fields in order; a list of them as a List<Notification>.
template <>
struct HollinValue<CorvithModule::Notification> {
    static Platform::Nrbf::Value ToValue(const CorvithModule::Notification& notification);
    static CorvithModule::Notification FromValue(const Platform::Nrbf::Value& value);
};

template <>
struct HollinValue<std::vector<CorvithModule::Notification>> {
    static Platform::Nrbf::Value ToValue(const std::vector<CorvithModule::Notification>& list);
    static std::vector<CorvithModule::Notification> FromValue(const Platform::Nrbf::Value& value);
};

}  // namespace OrvendellGames::HollinModule

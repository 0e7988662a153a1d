#pragma once
// The daily evening reminder: on the first focus loss after the hub hooked it up, and only while
// no reminder is held (IsNotificationSet), it schedules notification 2 through the notification
// module for 19:xx or 20:xx local time, repeating every 24 hours, with a text drawn from the
// remote list. A focus gain in the first session cancels it again. Main thread.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/DateTime.h"
#include "engine/core/Reflect.h"
#include "game/Scripts/Behaviours/CustomBehaviour.h"
#include "publisher/notifications/Notification.h"

namespace PelliquinStudio::Scripts {

struct DailyNotificationDatas {
    std::string NotificationTitle;
    std::string NotificationBody;

    DailyNotificationDatas() = default;
    DailyNotificationDatas(std::string title, std::string body)
        : NotificationTitle(std::move(title)), NotificationBody(std::move(body)) {}
    void Reflect(Engine::Visitor& v) {
        v.Field("NotificationTitle", NotificationTitle);
        v.Field("NotificationBody", NotificationBody);
    }
};

struct DailyNotificationDatasContainer {
    std::vector<DailyNotificationDatas> LocalNotifications;
    void Reflect(Engine::Visitor& v) { v.Field("LocalNotifications", LocalNotifications); }
};

class DailyNotificationManager : public CustomBehaviour {
    PQ_COMPONENT(DailyNotificationManager)
public:
    static constexpr int32_t kNotificationId = 2;
    static constexpr int kFirstTargetHour = 19;  // the target is this hour or the next
    static constexpr int kLastMinute = 58;

    DailyNotificationDatasContainer _dailyNotificationDatasContainer;

    using CustomBehaviour::Initialize;
    // The base initializer, then the remote reminder texts.
    void Initialize(GameManager* gameManager) override;
    // Reads the reminder texts; a document that does not parse leaves none (with a warning).
    void ParseNotificationTexts(std::string_view json);

    // The application's focus handler; acts on the first change after each hook-up.
    void OnFocusStateChanged(bool hasFocus);

    // Minutes from `localNow` until `targetHour`:`minutes` (today, or tomorrow once the hour has
    // passed); the minutes of now are not counted.
    static int MinutesUntilDelivery(const Engine::DateTime& localNow, int targetHour, int minutes);
    // The reminder for a focus loss at `localNow`: the text, target hour and minutes drawn.
    OrvendellGames::CorvithModule::Notification BuildReminder(const Engine::DateTime& localNow) const;

protected:
};

}  // namespace PelliquinStudio::Scripts

#pragma once
// The desktop build's daily reminder, in place of the game's until the game schedules its own:
// assets/Simulation/Notifications.json gives its id, texts and local time of day. Once the
// notification module has started, the boot schedules it for the next day at that time,
// repeating daily, replacing what an earlier run left under the id.
#include <cstdint>
#include <filesystem>
#include <string>

#include "engine/core/DateTime.h"
#include "engine/core/Reflect.h"

namespace OrvendellGames::CorvithModule {
class Notification;
}

namespace App {

struct NotificationSettings {
    static constexpr const char* kFileName = "Notifications.json";

    int32_t reminderId = 1;
    std::string title;
    std::string body;
    int hour = 10;
    int minute = 0;

    void Reflect(Engine::Visitor& v) {
        v.Field("reminderId", reminderId);
        v.Field("title", title);
        v.Field("body", body);
        v.Field("hour", hour);
        v.Field("minute", minute);
    }
    // The first value out of range, or empty.
    std::string Validate() const;
    // The reminder for the day after `localNow`.
    OrvendellGames::CorvithModule::Notification Reminder(const Engine::DateTime& localNow) const;

    // Reads <simulation>/Notifications.json when it is there and schedules the reminder once the
    // module has started; the problem with a bad file, else empty.
    static std::string Apply(const std::filesystem::path& simulation);
};

}  // namespace App

/*
 * Turns the optional settings file into a repeating daily reminder. Apply loads and checks the
 * file at once, but the reminder is built later, in a callback that reads the world's clock.
 */
#include "app/boot/NotificationSettings.h"

#include "app/boot/SimulationSettings.h"
#include "engine/core/World.h"
#include "publisher/notifications/Corvith.h"

namespace App {

using OrvendellGames::CorvithModule::Corvith;
using OrvendellGames::CorvithModule::Notification;

std::string NotificationSettings::Validate() const {
    if (title.empty()) return "\"title\" must not be empty";
    if (hour < 0 || hour > 23) return "\"hour\" must be 0 to 23, not " + std::to_string(hour);
    if (minute < 0 || minute > 59) return "\"minute\" must be 0 to 59, not " + std::to_string(minute);
    return {};
}

Notification NotificationSettings::Reminder(const Engine::DateTime& localNow) const {
    Notification reminder;
    reminder.Id = reminderId;
    reminder.Title = title;
    reminder.Body = body;
    // The day's start plus 24 hours is the base: with hour 10 and minute 30, a run on Monday gives
    // Tuesday 10:30, even when Monday's 10:30 is still ahead.
    reminder.DeliveryDate = localNow.Date().AddHours(24 + hour).AddMinutes(minute);
    reminder.RepeatInterval = Engine::TimeSpan::FromDays(1);
    return reminder;
}

std::string NotificationSettings::Apply(const std::filesystem::path& simulation) {
    const std::filesystem::path file = simulation / kFileName;
    std::error_code ec;
    // Load would report a missing file as an error; here the file is optional.
    if (!std::filesystem::exists(file, ec)) return {};
    NotificationSettings settings;
    if (std::string problem = SimulationSettings::Load(file, settings); !problem.empty()) return problem;
    // Captured by copy, since the callback may outlive this call.
    Corvith::Instance().WhenInitialized([settings] {
        Engine::World* world = Engine::World::Current();
        if (!world) return;
        Corvith::ScheduleNotification(settings.Reminder(world->GetClock().Now()), true);
    });
    return {};
}

}  // namespace App

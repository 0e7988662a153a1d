/*
 * Schedules one repeating reminder when the application loses focus, with its text and time drawn
 * at random. Initialize loads the texts from the remote config manager, which therefore has to be
 * initialized before this one. GameManager hooks up OnFocusStateChanged, and the handler unhooks
 * itself on its first call; the IsNotificationSet flag keeps a second reminder from being
 * scheduled.
 */
#include "game/Scripts/Managers/DailyNotificationManager.h"

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "engine/data/JsonDocument.h"
#include "game/Scripts/Data/PlayerData.h"
#include "game/Scripts/Managers/GameManager.h"
#include "game/Scripts/Managers/RemoteConfigManager.h"
#include "publisher/notifications/Corvith.h"

namespace PelliquinStudio::Scripts {

using OrvendellGames::CorvithModule::Corvith;
using OrvendellGames::CorvithModule::Notification;

void DailyNotificationManager::Initialize(GameManager* gameManager) {
    CustomBehaviour::Initialize(gameManager);
    const Scripts::RemoteConfigManager* remote =
        gameManager ? gameManager->RemoteConfigManager.Get() : nullptr;
    ParseNotificationTexts(remote ? remote->NotificationTextJson : std::string());
}

void DailyNotificationManager::ParseNotificationTexts(std::string_view json) {
    _dailyNotificationDatasContainer = {};
    // Blank text, which Initialize passes when there is no remote config manager, is not an error:
    // the list stays empty and no warning is logged.
    if (json.find_first_not_of(" \t\r\n") == std::string_view::npos) return;
    std::string error;
    if (!Engine::JsonDocument::FromJson(json, _dailyNotificationDatasContainer, &error))
        Engine::Log::Warning("DailyNotificationManager: the reminder texts do not read (" + error +
                                 "); the reminder goes without a text",
                             this);
}

int DailyNotificationManager::MinutesUntilDelivery(const Engine::DateTime& localNow, int targetHour,
                                                   int minutes) {
    const int hour = localNow.Hour();
    int hours = targetHour - hour;
    // At 21:00 with target hour 19 and minutes 15, hours goes from -2 to 22 and the result is 22 *
    // 60 + 15 = 1335, which is 19:15 the next day. An equal hour gives 0 hours and stays today.
    if (targetHour < hour) hours += 24;
    return hours * 60 + minutes;
}

Notification DailyNotificationManager::BuildReminder(const Engine::DateTime& localNow) const {
    Notification notification;
    notification.Id = kNotificationId;
    const auto& texts = _dailyNotificationDatasContainer.LocalNotifications;
    if (!texts.empty()) {
        const auto& text =
            texts[static_cast<size_t>(Engine::Random::Range(0, static_cast<int>(texts.size())))];
        notification.Title = text.NotificationTitle;
        notification.Body = text.NotificationBody;
    }
    const int targetHour = Engine::Random::Range(kFirstTargetHour, kFirstTargetHour + 2);
    const int minutes = Engine::Random::Range(0, kLastMinute + 1);
    notification.DeliveryInterval =
        Engine::TimeSpan::FromMinutes(MinutesUntilDelivery(localNow, targetHour, minutes));
    notification.RepeatInterval = Engine::TimeSpan::FromHours(24);
    return notification;
}

void DailyNotificationManager::OnFocusStateChanged(bool hasFocus) {
    Engine::Application::focusChanged.Remove(this, &DailyNotificationManager::OnFocusStateChanged);
    if (!hasFocus) {
        if (Data::PlayerData::IsNotificationSet() != 0) return;
        // The flag says a reminder is held: a module that cannot schedule yet leaves it clear, so
        // a later launch schedules the reminder instead of never.
        if (!Corvith::Instance().Ready()) {
            Engine::Log::Warning(
                "DailyNotificationManager: the notification module is not ready; no reminder", this);
            return;
        }
        Data::PlayerData::IsNotificationSet(1);
        Engine::World* world = Engine::World::Current();
        Corvith::ScheduleNotification(BuildReminder(world ? world->GetClock().Now() : Engine::DateTime{}),
                                      true);
        return;
    }
    // Reached only when the first change heard is a focus gain. The flag is cleared along with the
    // reminder, so that a focus loss can schedule a new one once the handler is hooked up again.
    if (Data::PlayerData::IsFirstSession() == 1) {
        Corvith::CancelNotification(kNotificationId);
        Data::PlayerData::IsNotificationSet(0);
    }
}

}  // namespace PelliquinStudio::Scripts

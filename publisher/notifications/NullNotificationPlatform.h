/*
 * Answers the whole INotificationPlatform interface without touching a device, so callers can use
 * the same calls whether or not notifications exist. Its only state is the two handler events,
 * kept so that adding and removing handlers works in pairs.
 */
#pragma once
// The stand-by platform for devices without notifications: it keeps the handlers it is given but
// never calls them, schedules nothing and validates nothing.
#include "publisher/notifications/INotificationPlatform.h"

namespace OrvendellGames::CorvithModule {

class NullNotificationPlatform final : public INotificationPlatform {
public:
    static NullNotificationPlatform& Instance();

    // The token comes from this event and must go back to RemoveNotificationReceived; clicks have
    // an event of their own.
    Engine::EventToken AddNotificationReceived(NotificationDelegate handler) override {
        return _notificationReceived.Add(std::move(handler));
    }
    void RemoveNotificationReceived(Engine::EventToken token) override { _notificationReceived.Remove(token); }
    Engine::EventToken AddNotificationClicked(NotificationDelegate handler) override {
        return _notificationClicked.Add(std::move(handler));
    }
    void RemoveNotificationClicked(Engine::EventToken token) override { _notificationClicked.Remove(token); }
    void CancelAllScheduledNotifications() override {}
    void ScheduleNotification(Notification&) override {}
    void CancelNotification(int32_t) override {}
    // False even for a notification just passed to ScheduleNotification, since nothing was
    // scheduled.
    bool ValidateNotification(const Notification&) override { return false; }
    void CancelAllDeliveredNotifications() override {}

    // These three are not part of INotificationPlatform and can be called only through the
    // concrete type.
    void Initialize() {}
    void CancelScheduledNotification(int32_t) {}
    void Dispose() {}

private:
    Engine::Event<int32_t, const std::string&> _notificationReceived;
    Engine::Event<int32_t, const std::string&> _notificationClicked;
};

}  // namespace OrvendellGames::CorvithModule

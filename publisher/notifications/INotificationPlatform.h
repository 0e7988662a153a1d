#pragma once
// What the module asks of the device's notifications. Main thread.
#include <cstdint>

#include "engine/core/Event.h"
#include "publisher/notifications/Notification.h"

namespace OrvendellGames::CorvithModule {

class INotificationPlatform {
public:
    virtual ~INotificationPlatform() = default;

    virtual Engine::EventToken AddNotificationReceived(NotificationDelegate handler) = 0;
    virtual void RemoveNotificationReceived(Engine::EventToken token) = 0;
    virtual Engine::EventToken AddNotificationClicked(NotificationDelegate handler) = 0;
    virtual void RemoveNotificationClicked(Engine::EventToken token) = 0;
    virtual void CancelAllScheduledNotifications() = 0;
    // May write the delivery time it chose back into the record.
    virtual void ScheduleNotification(Notification& notification) = 0;
    virtual void CancelNotification(int32_t id) = 0;
    // True when the device reports the id as scheduled.
    virtual bool ValidateNotification(const Notification& notification) = 0;
    virtual void CancelAllDeliveredNotifications() = 0;
};

}  // namespace OrvendellGames::CorvithModule

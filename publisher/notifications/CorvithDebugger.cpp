/*
 * Adds optional debugger buttons that log the stored notifications, check them against the device
 * and cancel what is scheduled, all through Corvith's class-level calls.
 */
#include "publisher/notifications/CorvithDebugger.h"

#include "publisher/notifications/Corvith.h"

namespace OrvendellGames::CorvithModule {

void CorvithDebugger::LogScheduledNotifications() {
    Utilities::ILog& log = Corvith::Instance().Logger();
    const std::vector<Notification> stored = Corvith::StoredNotifications();
    log.DebugFormat("Scheduled Notifications Count: {0}", stored.size());
    for (const Notification& notification : stored) log.Debug(notification.ToString());
}

// Logs the id with true or false for each stored entry. An id that the device has scheduled but
// the stored list lacks does not show up here.
void CorvithDebugger::ValidateNotifications() {
    Utilities::ILog& log = Corvith::Instance().Logger();
    for (const Notification& notification : Corvith::StoredNotifications())
        log.DebugFormat("{0}: {1}", notification.Id, Corvith::ValidateNotification(notification));
}

void CorvithDebugger::InitializeOptionalParameters() {
    AddOptionalButton("LogScheduledNotifications", [] { LogScheduledNotifications(); });
    AddOptionalButton("ValidateNotifications", [] { ValidateNotifications(); });
    AddOptionalButton("CancelAllScheduledNotifications", [] { Corvith::CancelAllScheduledNotifications(); });
}

}  // namespace OrvendellGames::CorvithModule

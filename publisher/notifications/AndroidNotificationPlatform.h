#pragma once
// The notification platform over the device's local notifications: one channel for the app, the
// daily window for delivery times, scheduling under the notification's own id, the stored list
// kept in step with what is scheduled, and taps reported from the intent that opened the app (at
// construction and at every pause-state change). Main thread.
#include <functional>
#include <memory>
#include <string>

#include "engine/core/Event.h"
#include "platform/os/LocalNotifications.h"
#include "publisher/framework/ILog.h"
#include "publisher/notifications/INotificationPlatform.h"
#include "publisher/notifications/ScheduledNotifications.h"

namespace OrvendellGames::CorvithModule {

class AndroidNotificationPlatform final : public INotificationPlatform {
public:
    // The daily window, in hours of local time, read at each scheduling.
    struct Window {
        float Start = 7;
        float End = 22;
    };
    struct Settings {
        std::function<Window()> DeliveryWindow;
        // The stored list; empty until the store is open.
        std::function<std::shared_ptr<ScheduledNotifications>()> Stored;
    };

    static constexpr const char* kChannelSuffix = "_notifications";
    static constexpr const char* kChannelNameSuffix = " Notification Channel";
    static constexpr const char* kChannelDescription = "Application local notifications";

    AndroidNotificationPlatform(NotificationDelegate onNotificationReceived, NotificationDelegate onNotificationClicked,
                                Settings settings, Utilities::ILog& log);
    ~AndroidNotificationPlatform() override;
    AndroidNotificationPlatform(const AndroidNotificationPlatform&) = delete;
    AndroidNotificationPlatform& operator=(const AndroidNotificationPlatform&) = delete;

    // The app's channel: the identifier plus "_notifications", named after the product.
    static Platform::Os::NotificationChannel MakeChannel();
    const Platform::Os::NotificationChannel& Channel() const { return _channel; }
    // Whether a local time lies in the window: hours and minutes count, seconds do not.
    static bool InWindow(const Engine::DateTime& time, Window window);

    Engine::EventToken AddNotificationReceived(NotificationDelegate handler) override;
    void RemoveNotificationReceived(Engine::EventToken token) override;
    Engine::EventToken AddNotificationClicked(NotificationDelegate handler) override;
    void RemoveNotificationClicked(Engine::EventToken token) override;
    void CancelAllScheduledNotifications() override;
    void ScheduleNotification(Notification& notification) override;
    void CancelNotification(int32_t id) override;
    bool ValidateNotification(const Notification& notification) override;
    void CancelAllDeliveredNotifications() override;

    // Reports the notification that last opened the app, when there is one.
    void CheckLastTap();

private:
    static Platform::Os::LocalNotifications& Device() { return Platform::Os::LocalNotifications::Instance(); }
    std::shared_ptr<ScheduledNotifications> Stored() const;

    Engine::Event<int32_t, const std::string&> _notificationReceived;
    Engine::Event<int32_t, const std::string&> _notificationClicked;
    Platform::Os::NotificationChannel _channel;
    Settings _settings;
    Utilities::ILog& _log;
    Engine::EventToken _pauseSubscription;
    Engine::EventToken _arrivalSubscription;
};

}  // namespace OrvendellGames::CorvithModule

/*
 * Sits between the module and the device's notification service. Scheduling resolves the delivery
 * time, tests it against the daily window, sends the notification and then appends it to the
 * stored list; cancelling takes it off both. Arrivals come from the device's event and taps from
 * asking for the last intent, and both are raised again on this object's own events. The window
 * and the list are fetched through Settings at each use, so the platform can be built before
 * either is ready.
 */
#include "publisher/notifications/AndroidNotificationPlatform.h"

#include "engine/core/Application.h"
#include "engine/core/World.h"
#include "engine/text/DateFormat.h"
#include "publisher/framework/PauseStateManager.h"

namespace OrvendellGames::CorvithModule {

namespace {

using Platform::Os::LocalNotification;
using Platform::Os::NotificationIntent;
using Tinkwell::Managers::PauseStateManager;

// Without a current world this is a default DateTime, and an interval is then counted from that
// value.
Engine::DateTime LocalNow() {
    Engine::World* world = Engine::World::Current();
    return world ? world->GetClock().Now() : Engine::DateTime{};
}

}  // namespace

Platform::Os::NotificationChannel AndroidNotificationPlatform::MakeChannel() {
    Platform::Os::NotificationChannel channel;
    channel.Id = Engine::Application::identifier + kChannelSuffix;
    channel.Name = Engine::Application::productName + kChannelNameSuffix;
    channel.Description = kChannelDescription;
    channel.Importance = Platform::Os::NotificationImportance::Default;
    channel.Group.clear();
    channel.CanShowBadge = false;
    channel.EnableLights = false;
    channel.EnableVibration = false;
    channel.CanBypassDnd = false;
    return channel;
}

bool AndroidNotificationPlatform::InWindow(const Engine::DateTime& time, Window window) {
    // Minutes become a fraction of an hour and both ends are included: in a window of 7 to 22,
    // 7:00 gives 7.0 and 22:00 gives 22.0, which pass, while 22:01 gives about 22.02 and fails.
    // Start has to be no later than End, since a window such as 22 to 7 admits no time.
    const double hours = time.Hour() + time.Minute() / 60.0;
    return !(hours < window.Start || hours > window.End);
}

AndroidNotificationPlatform::AndroidNotificationPlatform(NotificationDelegate onNotificationReceived,
                                                         NotificationDelegate onNotificationClicked, Settings settings,
                                                         Utilities::ILog& log)
    : _channel(MakeChannel()), _settings(std::move(settings)), _log(log) {
    // The handlers go in before CheckLastTap runs below, so a tap that opened the app reaches
    // them.
    if (onNotificationReceived) _notificationReceived.Add(std::move(onNotificationReceived));
    if (onNotificationClicked) _notificationClicked.Add(std::move(onNotificationClicked));
    // Coming back from the background may be a tap on one of ours.
    _pauseSubscription = PauseStateManager::Paused.Subscribe(this, "AndroidNotificationPlatform", [this](bool init, bool) {
        // A call with init set is skipped because the constructor makes its own check at the end;
        // the same tap could otherwise be raised twice.
        if (!init) CheckLastTap();
    });
    _arrivalSubscription = Device().NotificationReceived.Add([this](const NotificationIntent& intent) {
        _notificationReceived.Raise(intent.Id, intent.Notification.IntentData);
    });
    Device().RegisterChannel(_channel);
    CheckLastTap();
}

AndroidNotificationPlatform::~AndroidNotificationPlatform() {
    // Both callbacks capture this, so they have to be removed before the object is gone.
    PauseStateManager::Paused.Unsubscribe(_pauseSubscription);
    Device().NotificationReceived.Remove(_arrivalSubscription);
}

std::shared_ptr<ScheduledNotifications> AndroidNotificationPlatform::Stored() const {
    return _settings.Stored ? _settings.Stored() : nullptr;
}

void AndroidNotificationPlatform::CheckLastTap() {
    if (auto intent = Device().GetLastNotificationIntent())
        _notificationClicked.Raise(intent->Id, intent->Notification.IntentData);
}

Engine::EventToken AndroidNotificationPlatform::AddNotificationReceived(NotificationDelegate handler) {
    return handler ? _notificationReceived.Add(std::move(handler)) : Engine::EventToken{};
}
void AndroidNotificationPlatform::RemoveNotificationReceived(Engine::EventToken token) {
    _notificationReceived.Remove(token);
}
Engine::EventToken AndroidNotificationPlatform::AddNotificationClicked(NotificationDelegate handler) {
    return handler ? _notificationClicked.Add(std::move(handler)) : Engine::EventToken{};
}
void AndroidNotificationPlatform::RemoveNotificationClicked(Engine::EventToken token) {
    _notificationClicked.Remove(token);
}

void AndroidNotificationPlatform::ScheduleNotification(Notification& notification) {
    Engine::DateTime target = notification.DeliveryDate;
    if (notification.DeliveryInterval) {
        target = LocalNow() + *notification.DeliveryInterval;
        // Written back so that the entry appended to the stored list carries the resolved time. An
        // interval takes precedence over a DeliveryDate already set.
        notification.DeliveryDate = target;
    }
    const Window window = _settings.DeliveryWindow ? _settings.DeliveryWindow() : Window{};
    if (!InWindow(target, window)) {
        _log.ErrorFormat("Notification {0} won't be scheduled due to invalid delivery date: {1}", notification.Id,
                         Engine::DateFormat::Format(target, "G"));
        return;
    }
    LocalNotification sent;
    sent.Title = notification.Title;
    sent.Text = notification.Body;
    sent.FireTime = target;
    sent.RepeatInterval = notification.RepeatInterval;
    if (!notification.ExtraData.empty()) sent.IntentData = notification.ExtraData;
    if (!notification.SmallIcon.empty()) sent.SmallIcon = notification.SmallIcon;
    if (!notification.LargeIcon.empty()) sent.LargeIcon = notification.LargeIcon;
    // Only what the device took is listed as scheduled.
    if (!Device().SendNotificationWithExplicitId(sent, _channel.Id, notification.Id)) return;
    if (auto stored = Stored()) stored->Append(notification);
}

void AndroidNotificationPlatform::CancelNotification(int32_t id) {
    Device().CancelScheduledNotification(id);
    // While there is no stored list the device is still told, and just this step is left out.
    if (auto stored = Stored()) stored->Remove(id);
}

void AndroidNotificationPlatform::CancelAllScheduledNotifications() {
    Device().CancelAllScheduledNotifications();
    if (auto stored = Stored()) stored->Clear();
}

void AndroidNotificationPlatform::CancelAllDeliveredNotifications() { Device().CancelAllDisplayedNotifications(); }

bool AndroidNotificationPlatform::ValidateNotification(const Notification& notification) {
    // Asks the device and not the stored list, so the answer can differ from what the list holds.
    return Device().CheckScheduledNotificationStatus(notification.Id) == Platform::Os::NotificationStatus::Scheduled;
}

}  // namespace OrvendellGames::CorvithModule

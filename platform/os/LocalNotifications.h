#pragma once
// Local notifications as an Android device offers them, with a control side for tests: channels,
// the posting permission and its request, scheduling by explicit id, cancelling, status, the
// intent that opened the app, and delivery once the device clock passes a fire time.
//
// The permission request is answered through the kit's plan for "RequestPermission" (default:
// on the next frame; AfterDelay on the simulated clock; Never until AnswerPendingRequests). A
// successful answer gives SetPermissionAnswer's status (default Allowed), a Fail plan gives Denied.
//
// Delivery is simulated: DeliverDue() moves every scheduled notification whose fire time has
// passed on the device clock (Now() for local or unspecified times, UtcNow() for UTC ones) to the
// displayed set and raises NotificationReceived. Every call of the app's side runs it first, so
// what the app reads or cancels is current; a test that only moves the clock calls it itself. Repeating notifications stay scheduled at their next fire time.
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/DateTime.h"
#include "engine/core/Event.h"
#include "platform/sdk/kit/StandIn.h"

namespace Platform::Os {

enum class PermissionStatus { NotRequested, RequestPending, Allowed, Denied, DeniedDontAskAgain, NotificationsBlockedForApp };
enum class NotificationImportance { None = 0, Min = 1, Low = 2, Default = 3, High = 4 };
enum class NotificationStatus { Unknown, Scheduled, Delivered };

// What the device offers a channel; the flags start as a new Android channel's.
struct NotificationChannel {
    std::string Id;
    std::string Name;
    NotificationImportance Importance = NotificationImportance::Default;
    std::string Description;
    std::string Group;  // empty: in no group
    bool CanShowBadge = true;
    bool EnableLights = false;
    bool EnableVibration = false;
    bool CanBypassDnd = false;
};

struct LocalNotification {
    std::string Title;
    std::string Text;
    std::string SmallIcon;  // empty: the app's default icon
    std::string LargeIcon;
    Engine::DateTime FireTime;
    std::optional<Engine::TimeSpan> RepeatInterval;
    std::string IntentData;
};

// A scheduled, displayed or tapped notification with what it was sent with.
struct NotificationIntent {
    int Id = 0;
    std::string ChannelId;
    LocalNotification Notification;
};

// Polled by the caller once a frame; Status leaves RequestPending when the dialog is answered.
class PermissionRequest {
public:
    PermissionStatus Status() const { return _status.load(); }

private:
    friend class LocalNotifications;
    std::atomic<PermissionStatus> _status{PermissionStatus::RequestPending};
};

class LocalNotifications : public Sdk::StandIn {
public:
    static LocalNotifications& Instance();
    LocalNotifications();

    // --- the app's side (main thread) ---
    // False (and an error log) for an empty id; registering an id again updates it.
    bool RegisterChannel(const NotificationChannel& channel);
    std::optional<NotificationChannel> GetChannel(const std::string& id) const;
    std::vector<NotificationChannel> Channels() const;

    PermissionStatus GetPermissionStatus() const;
    // Shows the dialog when the status allows asking; otherwise the request is already decided.
    std::shared_ptr<PermissionRequest> RequestPermission();

    // Schedules under exactly `id` (replacing one of the same id). False with an error log for an
    // unregistered channel or a repeat interval that is not positive.
    bool SendNotificationWithExplicitId(const LocalNotification& notification, const std::string& channelId, int id);
    void CancelScheduledNotification(int id);
    void CancelAllScheduledNotifications();
    void CancelAllDisplayedNotifications();
    NotificationStatus CheckScheduledNotificationStatus(int id);
    // The notification that opened the app, handed over once: a later call answers none until
    // another tap (or the control side) sets a new one.
    std::optional<NotificationIntent> GetLastNotificationIntent();

    // Raised on delivery while the app runs.
    Engine::Event<const NotificationIntent&> NotificationReceived;

    // --- control side ---
    void SetPermissionStatus(PermissionStatus status);
    void SetPermissionAnswer(PermissionStatus answer);
    // Answers every request still pending (for a Never plan).
    void AnswerPendingRequests(PermissionStatus answer);
    void SetLastNotificationIntent(std::optional<NotificationIntent> intent);
    // A tap on a displayed notification: it leaves the tray and becomes the last intent.
    bool SimulateTap(int id);
    void DeliverDue();
    std::vector<NotificationIntent> Scheduled();
    std::vector<NotificationIntent> Displayed();

protected:
    void OnReset() override;

private:
    void Resolve(const std::shared_ptr<PermissionRequest>& request, PermissionStatus status);

    mutable std::mutex _mutex;
    std::vector<NotificationChannel> _channels;
    PermissionStatus _permission = PermissionStatus::NotRequested;
    PermissionStatus _answer = PermissionStatus::Allowed;
    std::vector<std::weak_ptr<PermissionRequest>> _pending;
    std::vector<NotificationIntent> _scheduled;
    std::vector<NotificationIntent> _displayed;
    std::optional<NotificationIntent> _lastIntent;
};

std::string_view ToString(PermissionStatus status);

}  // namespace Platform::Os

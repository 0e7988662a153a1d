/*
 * Simulates a notification service in memory: a sent notification waits in the scheduled list
 * until DeliverDue finds its fire time passed, then moves to the displayed list, from which a tap
 * turns it into the last intent. Permission requests take a separate path, from RequestPermission
 * through the answer plan or AnswerPendingRequests to Resolve. One non-recursive mutex guards all
 * these lists and statuses, so methods release it before they call DeliverDue, GetChannel or
 * Resolve, which lock it themselves.
 */
#include "platform/os/LocalNotifications.h"

#include <algorithm>
#include <utility>

#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace Platform::Os {

std::string_view ToString(PermissionStatus status) {
    switch (status) {
        case PermissionStatus::NotRequested: return "NotRequested";
        case PermissionStatus::RequestPending: return "RequestPending";
        case PermissionStatus::Allowed: return "Allowed";
        case PermissionStatus::Denied: return "Denied";
        case PermissionStatus::DeniedDontAskAgain: return "DeniedDontAskAgain";
        case PermissionStatus::NotificationsBlockedForApp: return "NotificationsBlockedForApp";
    }
    return "Unknown";
}

LocalNotifications& LocalNotifications::Instance() {
    static LocalNotifications instance;
    return instance;
}

LocalNotifications::LocalNotifications() : StandIn("LocalNotifications") {}

bool LocalNotifications::RegisterChannel(const NotificationChannel& channel) {
    // Recorded before the id is checked, so a refused registration is recorded as well.
    Record("RegisterChannel", {{"id", channel.Id},
                               {"name", channel.Name},
                               {"importance", std::to_string(static_cast<int>(channel.Importance))},
                               {"description", channel.Description},
                               {"group", channel.Group},
                               {"showBadge", channel.CanShowBadge ? "true" : "false"},
                               {"lights", channel.EnableLights ? "true" : "false"},
                               {"vibration", channel.EnableVibration ? "true" : "false"},
                               {"bypassDnd", channel.CanBypassDnd ? "true" : "false"}});
    if (channel.Id.empty()) {
        Engine::Log::Error("LocalNotifications: a channel needs an id");
        return false;
    }
    std::lock_guard lock(_mutex);
    // A known id is overwritten in place, so Channels() keeps the order of first registration.
    auto it = std::find_if(_channels.begin(), _channels.end(), [&](const auto& c) { return c.Id == channel.Id; });
    if (it != _channels.end())
        *it = channel;
    else
        _channels.push_back(channel);
    return true;
}

std::optional<NotificationChannel> LocalNotifications::GetChannel(const std::string& id) const {
    std::lock_guard lock(_mutex);
    for (const auto& c : _channels)
        if (c.Id == id) return c;
    return std::nullopt;
}

std::vector<NotificationChannel> LocalNotifications::Channels() const {
    std::lock_guard lock(_mutex);
    return _channels;
}

PermissionStatus LocalNotifications::GetPermissionStatus() const {
    std::lock_guard lock(_mutex);
    return _permission;
}

std::shared_ptr<PermissionRequest> LocalNotifications::RequestPermission() {
    Record("RequestPermission");
    auto request = std::make_shared<PermissionRequest>();
    {
        std::lock_guard lock(_mutex);
        // RequestPending is accepted too, so several requests can be open at once, each waiting
        // for its own answer. From Allowed, DeniedDontAskAgain or NotificationsBlockedForApp the
        // request is returned already decided and no answer is planned.
        bool canAsk = _permission == PermissionStatus::NotRequested || _permission == PermissionStatus::Denied ||
                      _permission == PermissionStatus::RequestPending;
        if (!canAsk) {
            request->_status = _permission;
            return request;
        }
        _permission = PermissionStatus::RequestPending;
        _pending.push_back(request);
    }
    // The callbacks hold the request weakly and do not keep it alive. The caller must hold it
    // until it is answered: once it is gone, Resolve is not run and the permission status stays
    // RequestPending.
    std::weak_ptr<PermissionRequest> weak = request;
    Answer(
        "RequestPermission",
        [this, weak] {
            PermissionStatus answer;
            {
                std::lock_guard lock(_mutex);
                // Read when the answer arrives, so a SetPermissionAnswer made after the request
                // still counts. The lock ends with this block because Resolve takes it again.
                answer = _answer;
            }
            if (auto r = weak.lock()) Resolve(r, answer);
        },
        [this, weak](const Failure&) {
            if (auto r = weak.lock()) Resolve(r, PermissionStatus::Denied);
        });
    return request;
}

void LocalNotifications::Resolve(const std::shared_ptr<PermissionRequest>& request, PermissionStatus status) {
    std::lock_guard lock(_mutex);
    // The first answer wins. A request settled through AnswerPendingRequests ignores a later
    // answer from the plan, which then leaves the permission status alone too.
    if (request->_status != PermissionStatus::RequestPending) return;
    request->_status = status;
    _permission = status;
    // Also drops entries whose request no longer exists, so abandoned requests do not pile up.
    std::erase_if(_pending, [&](const auto& w) {
        auto p = w.lock();
        return !p || p == request;
    });
}

bool LocalNotifications::SendNotificationWithExplicitId(const LocalNotification& n, const std::string& channelId,
                                                       int id) {
    Record("SendNotification",
           {{"id", std::to_string(id)},
            {"channel", channelId},
            {"title", n.Title},
            {"text", n.Text},
            {"smallIcon", n.SmallIcon},
            {"largeIcon", n.LargeIcon},
            {"fireTime", n.FireTime.ToIsoString()},
            {"repeat", n.RepeatInterval ? std::to_string(n.RepeatInterval->TotalSeconds()) : ""},
            {"intentData", n.IntentData}});
    if (!GetChannel(channelId)) {
        Engine::Log::Error("LocalNotifications: channel \"" + channelId + "\" is not registered; notification " +
                           std::to_string(id) + " not scheduled");
        return false;
    }
    // DeliverDue divides by this interval and relies on it to move the fire time forward, so zero
    // and negative values must not get into the list.
    if (n.RepeatInterval && n.RepeatInterval->Ticks <= 0) {
        Engine::Log::Error("LocalNotifications: the repeat interval of notification " + std::to_string(id) +
                           " must be positive");
        return false;
    }
    {
        std::lock_guard lock(_mutex);
        // Replaces only a scheduled entry. One already displayed under this id stays until the new
        // one is delivered.
        std::erase_if(_scheduled, [&](const auto& s) { return s.Id == id; });
        _scheduled.push_back({id, channelId, n});
    }
    // A fire time that has already passed is delivered within this call, so the event can be
    // raised before the sender gets its result.
    DeliverDue();
    return true;
}

void LocalNotifications::CancelScheduledNotification(int id) {
    Record("CancelScheduledNotification", {{"id", std::to_string(id)}});
    // Runs before the removal so that a notification already due still arrives. With a fire time
    // of 10:00 and a cancel at 10:05, it is displayed and raised first; for a repeating one, the
    // cancel then removes the later repeats.
    DeliverDue();
    std::lock_guard lock(_mutex);
    std::erase_if(_scheduled, [&](const auto& s) { return s.Id == id; });
}

void LocalNotifications::CancelAllScheduledNotifications() {
    Record("CancelAllScheduledNotifications");
    DeliverDue();
    std::lock_guard lock(_mutex);
    _scheduled.clear();
}

void LocalNotifications::CancelAllDisplayedNotifications() {
    Record("CancelAllDisplayedNotifications");
    // Notifications that are due are delivered and raised first, then cleared along with the rest.
    DeliverDue();
    std::lock_guard lock(_mutex);
    _displayed.clear();
}

NotificationStatus LocalNotifications::CheckScheduledNotificationStatus(int id) {
    DeliverDue();
    std::lock_guard lock(_mutex);
    auto has = [id](const auto& list) {
        return std::any_of(list.begin(), list.end(), [id](const auto& n) { return n.Id == id; });
    };
    // A repeating notification can be in both lists after its first delivery; it reports
    // Scheduled, since that list is asked first.
    if (has(_scheduled)) return NotificationStatus::Scheduled;
    if (has(_displayed)) return NotificationStatus::Delivered;
    return NotificationStatus::Unknown;
}

std::optional<NotificationIntent> LocalNotifications::GetLastNotificationIntent() {
    DeliverDue();
    std::lock_guard lock(_mutex);
    // Taken, not copied: asked again on every resume, the same tap must not count twice.
    return std::exchange(_lastIntent, std::nullopt);
}

void LocalNotifications::SetPermissionStatus(PermissionStatus status) {
    std::lock_guard lock(_mutex);
    _permission = status;
}

void LocalNotifications::SetPermissionAnswer(PermissionStatus answer) {
    std::lock_guard lock(_mutex);
    _answer = answer;
}

void LocalNotifications::AnswerPendingRequests(PermissionStatus answer) {
    // Strong references are collected first and resolved after the lock is released: Resolve locks
    // the mutex and erases from _pending, which must not happen during the loop. With no live
    // request, the permission status does not change.
    std::vector<std::shared_ptr<PermissionRequest>> pending;
    {
        std::lock_guard lock(_mutex);
        for (auto& w : _pending)
            if (auto p = w.lock()) pending.push_back(p);
    }
    for (auto& p : pending) Resolve(p, answer);
}

void LocalNotifications::SetLastNotificationIntent(std::optional<NotificationIntent> intent) {
    std::lock_guard lock(_mutex);
    _lastIntent = std::move(intent);
}

bool LocalNotifications::SimulateTap(int id) {
    DeliverDue();
    std::lock_guard lock(_mutex);
    auto it = std::find_if(_displayed.begin(), _displayed.end(), [id](const auto& n) { return n.Id == id; });
    if (it == _displayed.end()) return false;
    // Copied before the erase invalidates the iterator. It replaces an intent not yet taken, and a
    // repeating notification remains scheduled.
    _lastIntent = *it;
    _displayed.erase(it);
    return true;
}

void LocalNotifications::DeliverDue() {
    Engine::World* world = Engine::World::Current();
    // Without a current world there is no clock, so everything stays scheduled until a later call
    // finds one.
    if (!world) return;
    const Engine::Clock& clock = world->GetClock();
    Engine::DateTime utc = clock.UtcNow();
    Engine::DateTime local = clock.Now();
    std::vector<NotificationIntent> arrived;
    {
        std::lock_guard lock(_mutex);
        for (auto it = _scheduled.begin(); it != _scheduled.end();) {
            auto& fire = it->Notification.FireTime;
            // Ticks are compared within one time base: UTC fire times against UTC, local and
            // unspecified ones against local time.
            Engine::DateTime now = fire.Kind == Engine::DateTimeKind::Utc ? utc : local;
            if (fire > now) {
                ++it;
                continue;
            }
            // Copied before the fire time is advanced, so the event and the displayed entry carry
            // the time that was due, not the next one.
            arrived.push_back(*it);
            std::erase_if(_displayed, [&](const auto& d) { return d.Id == it->Id; });
            _displayed.push_back(*it);
            if (auto repeat = it->Notification.RepeatInterval) {
                // Missed repeats while the device slept collapse into one delivery. Wide
                // arithmetic: a huge interval must not wrap the next fire time into the past.
                const __int128 steps = (__int128{now.Ticks} - fire.Ticks) / repeat->Ticks + 1;
                // The result is always later than now and keeps the original rhythm. With fire
                // 100, interval 30 and now 170, steps is 70 / 30 + 1 = 3 and next is 190; with now
                // equal to fire, steps is 1 and next is 130.
                const __int128 next = fire.Ticks + steps * repeat->Ticks;
                if (next > Engine::DateTime::MaxTicks) {
                    it = _scheduled.erase(it);  // no fire time left in the calendar
                    continue;
                }
                fire = Engine::DateTime{static_cast<int64_t>(next), fire.Kind};
                ++it;
            } else {
                it = _scheduled.erase(it);
            }
        }
    }
    // Raised after the lock is released, with the lists already updated, so a handler may call
    // back into this object without deadlocking on the mutex.
    for (const auto& n : arrived) NotificationReceived.Raise(n);
}

std::vector<NotificationIntent> LocalNotifications::Scheduled() {
    DeliverDue();
    std::lock_guard lock(_mutex);
    return _scheduled;
}

std::vector<NotificationIntent> LocalNotifications::Displayed() {
    DeliverDue();
    std::lock_guard lock(_mutex);
    return _displayed;
}

void LocalNotifications::OnReset() {
    std::lock_guard lock(_mutex);
    _channels.clear();
    _permission = PermissionStatus::NotRequested;
    _answer = PermissionStatus::Allowed;
    // Only forgets the open requests; it does not answer them, so callers still polling one see no
    // change from this.
    _pending.clear();
    _scheduled.clear();
    _displayed.clear();
    _lastIntent.reset();
    NotificationReceived.Clear();
}

}  // namespace Platform::Os

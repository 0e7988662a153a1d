/*
 * Runs the notification module's start and forwards its class-level calls to the platform. The
 * start is a chain: Initialize waits for Solvane, CheckPermission asks for permission where
 * needed, ContinueInitialization builds the platform, and LoadStore opens the store and reports
 * the result; a permission already denied ends it early. Steps that finish later hold a weak
 * pointer and stop when the module is gone. Taps and arrivals come back from the platform and are
 * raised on the module's own events, and a tap with event data also goes to analytics.
 */
#include "publisher/notifications/Corvith.h"

#include <exception>

#include "publisher/analytics/IAdjustAnalyticsService.h"
#include "publisher/analytics/IFirebaseAnalyticsService.h"
#include "publisher/analytics/Quintrel.h"
#include "publisher/analytics/QuintrelUtility.h"
#include "publisher/framework/DateTimeUtility.h"
#include "publisher/framework/LogManager.h"
#include "publisher/framework/MainThreadDispatcher.h"
#include "publisher/framework/RoutineManager.h"
#include "publisher/notifications/AndroidNotificationPlatform.h"
#include "publisher/remoteconfig/Solvane.h"
#include "publisher/framework/Prerequisite.h"

namespace OrvendellGames::CorvithModule {

namespace {

using Platform::Os::PermissionStatus;
using Tinkwell::FailureReason;
using Tinkwell::InitializationResult;

Platform::Os::LocalNotifications& Device() { return Platform::Os::LocalNotifications::Instance(); }
std::weak_ptr<Corvith> WeakSelf() { return Tinkwell::detail::LazyInstance<Corvith>::Weak(); }

}  // namespace

Corvith::Corvith() : _logger(Utilities::LogManager::GetLogger(std::string(kTypeName))) {}

void Corvith::InjectRegistrations() { SolvaneModule::Solvane::RegisterConfig(Config()); }

// ---- start ----

void Corvith::Initialize(SetResult setResult) {
    _setResult = std::move(setResult);
    using SolvaneModule::Solvane;
    std::weak_ptr<Corvith> weak = WeakSelf();
    Tinkwell::AwaitPrerequisite(Logger(), kTypeName, Solvane::Instance(), [weak] {
        if (auto self = weak.lock()) self->CheckPermission();
    });
}

void Corvith::CheckPermission() {
    switch (Device().GetPermissionStatus()) {
        case PermissionStatus::Allowed:
            ContinueInitialization();
            return;
        case PermissionStatus::NotRequested:
        // A dialog already up is asked again: the answer to it answers this request too.
        case PermissionStatus::RequestPending:
            _permissionRoutine = Tinkwell::Routines::Extensions::Start(RequestPermission(WeakSelf()));
            return;
        case PermissionStatus::Denied:
        case PermissionStatus::DeniedDontAskAgain:
        // Blocked in the system settings: the app cannot ask, so it is as good as refused.
        case PermissionStatus::NotificationsBlockedForApp:
            // The reason is set before Report, so it is already in place when the result callback
            // runs.
            SetFailureReason(FailureReason::Disabled);
            Report(InitializationResult::FailedToInitialize);
            return;
    }
}

Engine::Routine Corvith::RequestPermission(std::weak_ptr<Corvith> weak) {
    const Engine::DateTime start = Tinkwell::Utilities::DateTimeUtility::UtcNow();
    const std::shared_ptr<Platform::Os::PermissionRequest> request = Device().RequestPermission();
    if (auto self = weak.lock()) self->_permissionRequestStart = start;
    while (request->Status() == PermissionStatus::RequestPending) co_await Engine::NextFrame{};
    // Locked again only after the wait: a strong pointer held across the frames would keep the
    // module alive for as long as the dialog is up.
    auto self = weak.lock();
    if (!self) co_return;
    self->Logger().DebugFormat("PermissionRequest: {0}", Platform::Os::ToString(request->Status()));
    // A request made at 12:00:00 and answered at 12:00:04.5 gives 4.5, whether it was allowed or
    // refused.
    self->_userResponseDuration = (Tinkwell::Utilities::DateTimeUtility::UtcNow() - start).TotalSeconds();
    // Allowed or refused, the module goes on: scheduling then simply shows nothing.
    self->ContinueInitialization();
}

// The platform is built before the store is opened, and its constructor already checks for the tap
// that opened the app. That tap can therefore reach OnNotificationClicked while the start is still
// going on.
void Corvith::ContinueInitialization() {
    std::weak_ptr<Corvith> weak = WeakSelf();
    AndroidNotificationPlatform::Settings settings;
    // Read at each scheduling, so a window changed in the configuration applies from the next
    // call. Without a configuration the Window defaults of 7 to 22 hold.
    settings.DeliveryWindow = [] {
        auto config = Config();
        return config ? AndroidNotificationPlatform::Window{config->timeRangeStart, config->timeRangeEnd}
                      : AndroidNotificationPlatform::Window{};
    };
    settings.Stored = [weak] {
        auto self = weak.lock();
        // Null until LoadStore has set the list; asking each time lets the platform pick it up
        // once it is there.
        return self ? self->_scheduled : nullptr;
    };
    _platform = std::make_unique<AndroidNotificationPlatform>(
        [weak](int32_t id, const std::string& data) {
            if (auto self = weak.lock()) self->OnNotificationReceived(id, data);
        },
        [weak](int32_t id, const std::string& data) {
            if (auto self = weak.lock()) self->OnNotificationClicked(id, data);
        },
        std::move(settings), Logger());
    LoadStore(weak);
}

Engine::Task<> Corvith::LoadStore(std::weak_ptr<Corvith> weak) {
    HollinModule::Hollin::Ptr store;
    std::exception_ptr error;
    try {
        store = co_await HollinModule::Hollin::PrefsAsync(kStoreId, {}, true);
    } catch (...) {
        error = std::current_exception();
    }
    auto self = weak.lock();
    if (!self) co_return;
    if (error || !store) {
        self->Logger().Error("The notification store could not be loaded", error);
        self->Report(InitializationResult::FailedToInitialize);
        co_return;
    }
    self->_store = store;
    self->_scheduled = std::make_shared<ScheduledNotifications>(store, self->Logger());
    // The list is in place before success is posted, so calls made after the report find it. The
    // weak pointer is locked again because the module may be gone by the time the dispatcher runs
    // this.
    Tinkwell::Utilities::MainThreadDispatcher::Enqueue([weak] {
        if (auto s = weak.lock()) s->Report(InitializationResult::Initialized);
    });
}

void Corvith::Report(InitializationResult result) {
    if (_setResult) _setResult(result);
}

// ---- operations ----

bool Corvith::Guard(std::string_view operation) {
    if (Ready()) return true;
    Logger().WarnFormat("{0} is ignored: Corvith is not initialized.", operation);
    return false;
}

// Taken by value because the platform writes the resolved DeliveryDate into it; the caller's
// object keeps what it had. With the override, the old notification is cancelled before the new
// time is tested, so a date outside the daily window leaves nothing scheduled under the id.
void Corvith::ScheduleNotification(Notification notification, bool overrideIfAlreadyExists) {
    Corvith& self = Instance();
    if (!self.Guard("ScheduleNotification")) return;
    if (overrideIfAlreadyExists) CancelNotification(notification);
    self._platform->ScheduleNotification(notification);
    self.Logger().DebugFormat("Scheduled Notification ID: {0}", notification.Id);
}

void Corvith::CancelNotification(const Notification& notification) {
    if (!Instance().Guard("CancelNotification")) return;
    CancelNotification(notification.Id);
}

void Corvith::CancelNotification(int32_t id) {
    Corvith& self = Instance();
    if (!self.Guard("CancelNotification")) return;
    self._platform->CancelNotification(id);
    self.Logger().DebugFormat("Canceled Notification ID: {0}", id);
}

void Corvith::CancelAllScheduledNotifications() {
    Corvith& self = Instance();
    if (!self.Guard("CancelAllScheduledNotifications")) return;
    self._platform->CancelAllScheduledNotifications();
    self.Logger().Debug("All scheduled notifications are canceled.");
}

void Corvith::CancelAllDisplayedNotifications() {
    Corvith& self = Instance();
    if (!self.Guard("CancelAllDisplayedNotifications")) return;
    self._platform->CancelAllDeliveredNotifications();
    self.Logger().Debug("All displayed notifications are canceled.");
}

// Needs a platform but not a finished start, so it does without Guard and answers false with no
// warning.
bool Corvith::ValidateNotification(const Notification& notification) {
    INotificationPlatform* platform = Platform();
    return platform != nullptr && platform->ValidateNotification(notification);
}

// There is no Guard here: handlers may be added before the start, and those present when the
// platform is built also hear of the tap that opened the app. An empty handler is not stored and
// yields an empty token.
Engine::EventToken Corvith::AddNotificationClicked(NotificationDelegate handler) {
    return handler ? Instance()._notificationClicked.Add(std::move(handler)) : Engine::EventToken{};
}
void Corvith::RemoveNotificationClicked(Engine::EventToken token) { Instance()._notificationClicked.Remove(token); }
Engine::EventToken Corvith::AddNotificationReceived(NotificationDelegate handler) {
    return handler ? Instance()._notificationReceived.Add(std::move(handler)) : Engine::EventToken{};
}
void Corvith::RemoveNotificationReceived(Engine::EventToken token) { Instance()._notificationReceived.Remove(token); }

std::string Corvith::DeviceToken() { return {}; }

INotificationPlatform* Corvith::Platform() { return Instance()._platform.get(); }

std::vector<Notification> Corvith::StoredNotifications() {
    Corvith& self = Instance();
    return self._scheduled ? self._scheduled->List() : std::vector<Notification>{};
}

// ---- taps and arrivals ----

void Corvith::OnNotificationReceived(int32_t id, const std::string& data) {
    Logger().DebugFormat("{0} ID: {1}; Data: {2}", "OnNotificationReceived", id, data);
    _notificationReceived.Raise(id, data);
}

void Corvith::OnNotificationClicked(int32_t id, const std::string& data) {
    Logger().DebugFormat("{0} ID: {1}; Data: {2}", "OnNotificationClicked", id, data);
    // Subscribers are told first and get the raw data, so they hear of the tap even when the data
    // is empty or does not parse.
    _notificationClicked.Raise(id, data);
    if (data.empty()) return;
    // Covers both parsing and sending: a standard exception from either ends here as a log line
    // and does not travel back into the platform's event.
    try {
        Notification::NotificationEventData event = Notification::NotificationEventData::Parse(data);
        if (event.Name.empty()) return;
        SendTapAnalytics(event);
    } catch (const std::exception& e) {
        Logger().Error(e.what(), std::current_exception());
    }
}

// The event list decides just whether IAdjustAnalyticsService is tried: a name missing from it, or
// no list at all, logs an error, and the event still goes on to IFirebaseAnalyticsService. Each
// service gets its own token for the name, and one that is not registered costs a warning without
// holding up the other.
void Corvith::SendTapAnalytics(const Notification::NotificationEventData& data) {
    using namespace QuintrelModule;
    const QuintrelModule::EventParameters parameters(data.Parameters);
    auto events = QuintrelUtility::Events();
    if (events && events->ContainsKey(data.Name)) {
        if (auto attribution = Quintrel::Service<IAdjustAnalyticsService>())
            attribution->SendCustom(QuintrelUtility::GetToken<IAdjustAnalyticsService>(data.Name), parameters);
        else
            Logger().Warn("IAdjustAnalyticsService is not registered; " + data.Name + " is not sent to it.");
    } else {
        Logger().Error(data.Name + " doesn't exist in QuintrelEvents.");
    }
    if (auto firebase = Quintrel::Service<IFirebaseAnalyticsService>())
        firebase->SendCustom(QuintrelUtility::GetToken<IFirebaseAnalyticsService>(data.Name), parameters);
    else
        Logger().Warn("IFirebaseAnalyticsService is not registered; " + data.Name + " is not sent to it.");
}

}  // namespace OrvendellGames::CorvithModule

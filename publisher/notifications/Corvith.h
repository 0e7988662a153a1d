#pragma once
// Local notifications: the posting permission asked for during start-up (after remote
// configuration has reported), scheduling inside the configured daily window under the
// notification's own id, cancelling, the stored list of what is scheduled (store "Corvith",
// opened in the background), and taps reported to subscribers and, for notifications carrying
// event data, to analytics. The interface is class-level; calls that change notifications do
// nothing until the module is ready. Main thread.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/DateTime.h"
#include "engine/core/Event.h"
#include "engine/core/Routine.h"
#include "engine/core/Task.h"
#include "platform/os/LocalNotifications.h"
#include "publisher/framework/Hollin.h"
#include "publisher/framework/IUserResponseHandler.h"
#include "publisher/framework/Logger.h"
#include "publisher/framework/Module.h"
#include "publisher/notifications/CorvithConfig.h"
#include "publisher/notifications/CorvithDebugger.h"
#include "publisher/notifications/INotificationPlatform.h"
#include "publisher/notifications/Notification.h"
#include "publisher/notifications/ScheduledNotifications.h"

namespace OrvendellGames::CorvithModule {

class Corvith : public Tinkwell::Module<Corvith, CorvithConfig, CorvithDebugger>,
                public virtual Tinkwell::IUserResponseHandler {
public:
    static constexpr std::string_view kTypeName = "Corvith";
    static constexpr const char* kStoreId = "Corvith";

    using Module::Initialize;
    Corvith();
    Utilities::ILog& Logger() override { return *_logger; }
    // Seconds between the permission request and its answer; 0 when none was made.
    double UserResponseDuration() const override { return _userResponseDuration; }

    // With overrideIfAlreadyExists, what is scheduled under the id is cancelled first.
    static void ScheduleNotification(Notification notification, bool overrideIfAlreadyExists = false);
    static void CancelNotification(const Notification& notification);
    static void CancelNotification(int32_t id);
    static void CancelAllScheduledNotifications();
    static void CancelAllDisplayedNotifications();
    // Whether the device has the id scheduled; false while there is no platform.
    static bool ValidateNotification(const Notification& notification);

    static Engine::EventToken AddNotificationClicked(NotificationDelegate handler);
    static void RemoveNotificationClicked(Engine::EventToken token);
    static Engine::EventToken AddNotificationReceived(NotificationDelegate handler);
    static void RemoveNotificationReceived(Engine::EventToken token);

    // A push token; this game has none, so it is always empty.
    static std::string DeviceToken();
    // None until the start has reached the permission's end.
    static INotificationPlatform* Platform();
    // The stored list; empty while the store has not been opened (a start that was refused).
    static std::vector<Notification> StoredNotifications();

    // The platform's tap and arrival, also callable by a test.
    void OnNotificationClicked(int32_t id, const std::string& data);
    void OnNotificationReceived(int32_t id, const std::string& data);

protected:
    void Initialize(SetResult setResult) override;
    void InjectRegistrations() override;

private:
    void CheckPermission();
    void ContinueInitialization();
    void Report(Tinkwell::InitializationResult result);
    void SendTapAnalytics(const Notification::NotificationEventData& data);
    static Engine::Routine RequestPermission(std::weak_ptr<Corvith> weak);
    static Engine::Routine AwaitPendingPermission(std::weak_ptr<Corvith> weak);
    static Engine::Task<> LoadStore(std::weak_ptr<Corvith> weak);
    // Logs and answers false before the module is ready.
    bool Guard(std::string_view operation);

    std::shared_ptr<Utilities::Logger> _logger;
    std::unique_ptr<INotificationPlatform> _platform;
    std::shared_ptr<HollinModule::Hollin> _store;
    std::shared_ptr<ScheduledNotifications> _scheduled;
    SetResult _setResult;
    Engine::DateTime _permissionRequestStart;
    double _userResponseDuration = 0;
    Engine::RoutineHandle _permissionRoutine;
    Engine::Event<int32_t, const std::string&> _notificationClicked;
    Engine::Event<int32_t, const std::string&> _notificationReceived;
};

}  // namespace OrvendellGames::CorvithModule

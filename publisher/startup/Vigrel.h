#pragma once
// Start-up time tracking: how long the process took to its first active-scene change, how long
// each publisher package took to initialize and with which result, and how long named start-up
// processes took. Each report goes out as a custom event of the analytics module's Firebase
// analytics service once the Firebase bridge has initialized; the timings are logged whatever
// happens. Main thread.
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/DateTime.h"
#include "engine/core/Dictionary.h"
#include "publisher/framework/IInitializeHandler.h"
#include "publisher/framework/LazyInstance.h"
#include "publisher/framework/Logger.h"
#include "publisher/framework/Module.h"
#include "publisher/framework/AnalyticsValue.h"
#include "publisher/startup/VigrelConfig.h"
#include "publisher/startup/VigrelDebugger.h"

namespace OrvendellGames::VigrelModule {

class Vigrel : public Tinkwell::Module<Vigrel, VigrelConfig, VigrelDebugger> {
public:
    static constexpr std::string_view kTypeName = "Vigrel";
    static constexpr const char* kStartupEvent = "OVSDK_Startup";
    static constexpr const char* kPackageEvent = "OVSDK_PackageInitialization";
    static constexpr const char* kProcessEvent = "OVSDK_ProcessInitialization";

    // A tracked package: its type name and its state, held weakly (packages live for the process).
    struct Package {
        std::string Name;
        std::weak_ptr<Tinkwell::IInitializeHandler> Handler;

        template <class T>
        static Package Of() {
            std::shared_ptr<Tinkwell::IInitializeHandler> handler = Tinkwell::detail::LazyInstance<T>::Weak().lock();
            return {OrvendellGames::Utilities::TypeName::Of<T>(), handler};
        }
    };
    // Where the events go; the analytics module's Firebase analytics service unless a test says
    // otherwise. Called only once the Firebase bridge has initialized.
    using Sender = std::function<void(const std::string& eventName, const Utilities::AnalyticsParameters&)>;

    using Module::Initialize;
    Vigrel();
    Utilities::ILog& Logger() override { return *_logger; }

    // The start stamp, once per process; the earliest load-time hook.
    static void PreInitialize();
    static void StartTrackingStartup();
    // Logs the start-up time and every package's duration and sends "OVSDK_Startup"; again at
    // every call, with a new duration.
    static void StopTrackingStartup();
    static void StartTrackingCustomProcess(const std::string& name);
    // A negative userResponseDuration means none; an empty failureReason is left out.
    static void StopTrackingCustomProcess(const std::string& name, const std::string& initializationResult,
                                          const std::string& failureReason = {}, double userResponseDuration = -1);
    // Reports the package when it is final now and at every later final state (a late retry
    // after the network returns is reported again).
    static void StartTrackingPackage(const Package& package);
    // The sixteen tracked packages, in tracking order.
    static std::vector<Package> InstalledPackages();

    // Package type name -> its initialization duration as invariant text; the first stays.
    static const Engine::Dictionary<std::string, std::string>& StartupProperties() { return _startupProperties; }
    static double SecondsSinceStartup();

    // BeforeAnything: the stamp; AfterSceneLoad: the module's own hook.
    static void RegisterHooks();
    static void SetSender(Sender sender);
    static void ResetForTests();

protected:
    void Initialize(SetResult setResult) override;

private:
    static void PackageFinished(const std::string& name, const std::weak_ptr<Tinkwell::IInitializeHandler>& handler,
                                Tinkwell::InitializationResult result);
    // Runs `send` once the Firebase bridge has initialized (at once when it has; never when it
    // fails), after every send asked for before it: events leave in the order they happened.
    static void WhenBridgeReady(std::function<void()> send);
    static void SendPending();
    static void Send(const std::string& eventName, const Utilities::AnalyticsParameters& parameters);
    static Engine::DateTime Now();

    std::shared_ptr<Utilities::Logger> _logger;
    SetResult _initResult;

    static inline std::optional<Engine::DateTime> _startupTime;
    static inline Engine::Dictionary<std::string, std::string> _startupProperties;
    static inline Engine::Dictionary<std::string, Engine::DateTime> _customProcessStartTimes;
    static inline Sender _sender;
    // Sends waiting for the bridge, oldest first; one bridge callback flushes them all.
    static inline std::deque<std::function<void()>> _pending;
};

}  // namespace OrvendellGames::VigrelModule

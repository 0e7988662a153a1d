/*
 * Times the start-up, the packages and named custom processes, and sends each result as an
 * analytics event. Initialize subscribes to the scene change and to the package states; those
 * callbacks, and the custom-process calls, build events and pass them to WhenBridgeReady. The
 * events wait in one queue until the Firebase bridge is initialized, and SendPending then passes
 * them on in order through Send. The stamp, tables and queue are static, so tracking calls need no
 * instance of their own, and PreInitialize should run as early as possible because the start-up
 * time counts from it.
 */
#include "publisher/startup/Vigrel.h"

#include <memory>

#include "engine/core/SceneManager.h"
#include "engine/core/World.h"
#include "publisher/ads-applovin/ApplovinMediationService.h"
#include "publisher/ads/Zelvar.h"
#include "publisher/analytics/Quintrel.h"
#include "publisher/analytics/adjust/AdjustAnalyticsService.h"
#include "publisher/analytics/firebase/FirebaseAnalyticsService.h"
#include "publisher/bridges/OVFirebaseBridge.h"
#include "publisher/consent/DataUsageConsentManager.h"
#include "publisher/consent/usercentrics/UsercentricsDataUsageConsentService.h"
#include "publisher/crosspromo/Flarimond.h"
#include "publisher/forcedupdate/Brakkon.h"
#include "publisher/framework/CompositeFormat.h"
#include "publisher/framework/IUserResponseHandler.h"
#include "publisher/framework/LogManager.h"
#include "publisher/framework/ResetRegistry.h"
#include "publisher/inventory/Drumlet.h"
#include "publisher/notifications/Corvith.h"
#include "publisher/privacypolicy/PrivacyPolicy.h"
#include "publisher/rating/Ardelle.h"
#include "publisher/remoteconfig/Solvane.h"
#include "publisher/remoteconfig/admost/AdmostRemoteConfigService.h"
#include "publisher/remoteconfig/firebase/FirebaseRemoteConfigService.h"

namespace OrvendellGames::VigrelModule {

namespace {
using Tinkwell::IInitializeHandler;
using Tinkwell::InitializationResult;
using Utilities::AnalyticsParameters;
using Utilities::CompositeFormat;

const bool kRegistered = (Tinkwell::ResetRegistry::Add([] { Vigrel::ResetForTests(); }), true);

Utilities::ILog& Log() { return Vigrel::Instance().Logger(); }

// Held for the process: the first active-scene change after StartTrackingStartup ends it.
Engine::EventToken& SceneSubscription() {
    // A set token means the listener is registered; StartTrackingStartup and ResetForTests both
    // rely on that.
    static Engine::EventToken token;
    return token;
}
}  // namespace

Vigrel::Vigrel() : _logger(Utilities::LogManager::GetLogger(std::string(kTypeName))) { (void)kRegistered; }

Engine::DateTime Vigrel::Now() {
    Engine::World* world = Engine::World::Current();
    // With no current world the default time is returned; two such readings differ by 0 seconds.
    return world ? world->GetClock().UtcNow() : Engine::DateTime{};
}

void Vigrel::PreInitialize() {
    // The first call wins, so later calls cannot move the start of the measurement.
    if (!_startupTime) _startupTime = Now();
}

double Vigrel::SecondsSinceStartup() {
    // Makes sure the stamp exists before it is dereferenced. If the early hook has not run,
    // counting starts at this call and the result is about 0.
    PreInitialize();
    return (Now() - *_startupTime).TotalSeconds();
}

void Vigrel::RegisterHooks() {
    Engine::LoadHooks::Register(Engine::LoadPhase::BeforeAnything, "Vigrel.PreInitialize", [] { PreInitialize(); });
    Module::RegisterHooks(Engine::LoadPhase::AfterSceneLoad);
}

// Send looks at the sender when an event leaves, so one set now also receives events already
// queued. An empty sender restores the Firebase route.
void Vigrel::SetSender(Sender sender) { _sender = std::move(sender); }

void Vigrel::ResetForTests() {
    _startupTime.reset();
    _startupProperties.Clear();
    _customProcessStartTimes.Clear();
    _sender = nullptr;
    // A callback already given to the bridge is not withdrawn; if it fires later it finds an empty
    // queue and does nothing.
    _pending.clear();
    // The scene event belongs to its world; once that is gone the token goes with it.
    auto& token = SceneSubscription();
    if (token && Engine::World::Current()) Engine::SceneManager::activeSceneChanged().Remove(token);
    token = {};
}

void Vigrel::Initialize(SetResult setResult) {
    _initResult = std::move(setResult);
    auto config = Config();
    // A missing configuration counts as CustomStartupTracking being off. With it on,
    // StartTrackingStartup has to be called from elsewhere.
    if (!config || !config->CustomStartupTracking) StartTrackingStartup();
    // Subscribing comes before the report, because that report lets the start-up sequencer go on
    // and start these modules.
    for (const Package& package : InstalledPackages()) StartTrackingPackage(package);
    _initResult(InitializationResult::Initialized);
}

// A module or provider is tracked as a package only if it is listed here. Player data is not; the
// sequencer times it as a custom process.
std::vector<Vigrel::Package> Vigrel::InstalledPackages() {
    using namespace OrvendellGames;
    return {
        Package::Of<DrumletModule::Drumlet>(),
        Package::Of<CorvithModule::Corvith>(),
        Package::Of<ArdelleModule::Ardelle>(),
        Package::Of<DataUsageConsent::DataUsageConsentManager>(),
        Package::Of<DataUsageConsent::Services::Usercentrics::UsercentricsDataUsageConsentService>(),
        Package::Of<BrakkonModule::Brakkon>(),
        Package::Of<SolvaneModule::Solvane>(),
        Package::Of<SolvaneModule::Services::Admost::AdmostRemoteConfigService>(),
        Package::Of<SolvaneModule::Services::Firebase::FirebaseRemoteConfigService>(),
        Package::Of<PrivacyPolicyPopup::PrivacyPolicy>(),
        Package::Of<FlarimondModule::Flarimond>(),
        Package::Of<QuintrelModule::Quintrel>(),
        Package::Of<QuintrelModule::Services::Adjust::AdjustAnalyticsService>(),
        Package::Of<QuintrelModule::Services::Firebase::FirebaseAnalyticsService>(),
        Package::Of<ZelvarModule::Zelvar>(),
        Package::Of<ZelvarModule::Services::Applovin::ApplovinMediationService>(),
    };
}

void Vigrel::StartTrackingStartup() {
    auto& token = SceneSubscription();
    if (token) return;  // already listening
    token = Engine::SceneManager::activeSceneChanged().Add([](Engine::Scene, Engine::Scene next) {
        auto& held = SceneSubscription();
        // The listener removes itself before reporting, so later scene changes do not end the
        // start-up again. Clearing the token also lets StartTrackingStartup listen anew.
        Engine::SceneManager::activeSceneChanged().Remove(held);
        held = {};
        Log().DebugFormat("Active scene changed to {0}. It took {1} seconds.", next.name, SecondsSinceStartup());
        StopTrackingStartup();
    });
}

void Vigrel::StopTrackingStartup() {
    // Taken before any waiting and captured by value: if start-up ends at 6.4 seconds and the
    // bridge is ready at 9, the event still says 6.4.
    const double duration = SecondsSinceStartup();
    std::string text = CompositeFormat::Format("Stopping tracking startup. It took {0} seconds.\n", CompositeFormat::Args(duration));
    // Holds the packages finished so far. They go to the log only; the event carries just the
    // total duration.
    for (const auto& [name, value] : _startupProperties) text += name + ": " + value + "\n";
    Log().Debug(text);
    WhenBridgeReady([duration] { Send(kStartupEvent, AnalyticsParameters{{"StartupDuration", duration}}); });
}

void Vigrel::StartTrackingPackage(const Package& package) {
    std::shared_ptr<IInitializeHandler> handler = package.Handler.lock();
    if (!handler) return;
    const std::string name = package.Name;
    // The callback is stored in the package's own state, so a shared pointer in it would make the
    // package keep itself alive.
    std::weak_ptr<IInitializeHandler> weak = handler;
    // The subscription stays whether or not the package is final already, so that a package
    // that fails and initializes again later is reported once more.
    if (Tinkwell::IsTerminal(handler->State().Value())) PackageFinished(name, weak, handler->State().Value());
    handler->State().Subscribe([name, weak](bool init, InitializationResult result) {
        // Calls flagged as initial are skipped, since a state that was already final has been
        // reported just above and would otherwise be sent twice.
        if (init) return;
        if (result == InitializationResult::Initializing)
            Log().Debug("Package " + name + " is initializing...");
        else if (Tinkwell::IsTerminal(result))
            PackageFinished(name, weak, result);
    });
}

void Vigrel::PackageFinished(const std::string& name, const std::weak_ptr<IInitializeHandler>& weak,
                             InitializationResult result) {
    auto handler = weak.lock();
    if (!handler) return;
    Log().Debug("Package " + name + " initialization completed.");
    // TryAdd keeps the first entry, so a package that finishes again sends another event but
    // leaves its line in the start-up log as it was.
    _startupProperties.TryAdd(name, CompositeFormat::ToText(handler->InitializationDuration()));
    // A failure's reason as it was, in case the package has moved on by the time the event leaves.
    const Tinkwell::FailureReason reason = handler->FailureReason();
    WhenBridgeReady([name, weak, result, reason] {
        auto package = weak.lock();
        // Only a weak pointer waits in the queue; if the package is gone by then, its event is
        // dropped.
        if (!package) return;
        // Duration, failure reason and response time as they are when the event leaves.
        AnalyticsParameters parameters{{"PackageName", name},
                                       {"PackageInitResult", std::string(Engine::EnumToString(result))},
                                       {"PackageInitDuration", package->InitializationDuration()}};
        if (result == InitializationResult::FailedToInitialize) {
            // If a package fails and then initializes on a retry before the bridge is ready, the
            // failure event uses the saved reason; if it is still failed, the current one.
            const bool stillFailed = package->State().Value() == InitializationResult::FailedToInitialize;
            parameters["PackageInitFailureReason"] =
                std::string(Engine::EnumToString(stillFailed ? package->FailureReason() : reason));
        }
        // Packages without this interface send the event without a response time.
        if (auto* responder = dynamic_cast<Tinkwell::IUserResponseHandler*>(package.get()))
            parameters["UserResponseDuration"] = responder->UserResponseDuration();
        Send(kPackageEvent, parameters);
    });
}

// A second start under the same name keeps the first time and logs an error. Stopping does not
// remove the entry, so a name can be started once until ResetForTests.
void Vigrel::StartTrackingCustomProcess(const std::string& name) {
    if (_customProcessStartTimes.TryAdd(name, Now()))
        Log().Debug("Starting tracking custom process " + name);
    else
        Log().Error("Already tracking custom process " + name);
}

void Vigrel::StopTrackingCustomProcess(const std::string& name, const std::string& initializationResult,
                                       const std::string& failureReason, double userResponseDuration) {
    const Engine::DateTime* start = _customProcessStartTimes.Find(name);
    if (!start) {
        Log().Error("No tracking found for custom process " + name);
        return;
    }
    const double duration = (Now() - *start).TotalSeconds();
    AnalyticsParameters parameters{{"ProcessName", name},
                                   {"ProcessInitResult", initializationResult},
                                   {"ProcessInitDuration", CompositeFormat::ToText(duration)}};
    // An empty reason and a negative response time mean "not given". The sequencer passes {} and
    // -1 for player data, so that event carries only name, result and duration.
    if (!failureReason.empty()) parameters["ProcessInitFailureReason"] = failureReason;
    if (userResponseDuration >= 0) parameters["UserResponseDuration"] = userResponseDuration;
    WhenBridgeReady([parameters] { Send(kProcessEvent, parameters); });
    Log().DebugFormat("Ending tracking custom process {0}. It took {1} seconds.", name, duration);
}

void Vigrel::WhenBridgeReady(std::function<void()> send) {
    // One queue, not a bridge callback per event: a package the bridge's own readiness moves on
    // would otherwise report its later state before the earlier one still waiting.
    _pending.push_back(std::move(send));
    // Only the event that enters an empty queue registers with the bridge; the ones behind it
    // leave in the same flush.
    if (_pending.size() > 1) return;  // a flush already waits for the bridge
    Bridges::OVFirebaseBridge::Instance().WhenInitialized([] { SendPending(); });
}

void Vigrel::SendPending() {
    while (!_pending.empty()) {
        // The entry is taken out before it runs, so a failing event is not tried again and one
        // that queues another leaves the queue consistent. The loop checks again and sends such
        // additions too.
        std::function<void()> send = std::move(_pending.front());
        _pending.pop_front();
        try {
            send();
        } catch (const std::exception&) {
            Log().Error("Start-up tracking event could not be sent", std::current_exception());
        }
    }
}

void Vigrel::Send(const std::string& eventName, const AnalyticsParameters& parameters) {
    if (_sender) return _sender(eventName, parameters);
    using QuintrelModule::Services::Firebase::FirebaseAnalyticsService;
    // When Quintrel has no such service to give, the event is dropped without a log entry.
    if (auto service = QuintrelModule::Quintrel::Service<FirebaseAnalyticsService>())
        service->SendCustom(eventName, parameters);
}

void VigrelDebugger::InitializeOptionalParameters() {
    // Ends the measurement by hand but leaves the scene listener in place, so a later scene change
    // still reports.
    AddOptionalButton("StopTrackingStartup", [] { Vigrel::StopTrackingStartup(); });
    AddOptionalView("CustomStartupTracking", [] {
        auto config = ModuleConfig();
        // Shows false when there is no configuration, matching how Initialize treats that case.
        return config && config->CustomStartupTracking;
    });
}

}  // namespace OrvendellGames::VigrelModule

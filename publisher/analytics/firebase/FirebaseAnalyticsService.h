#pragma once
// The analytics module's service for the Firebase analytics back end. Once the Firebase bridge is
// ready it sets the analytics user id to the attribution client's device id, records the install
// source as user properties and applies the player's consent (again on every consent change). Its
// sends try the client at once and, only when that throws, wait for the service's successful start
// for one more attempt. Main thread; client answers from other threads are handed to it.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Event.h"
#include "platform/os/InstallSource.h"
#include "platform/sdk/firebase-analytics/FirebaseAnalytics.h"
#include "publisher/analytics/IFirebaseAnalyticsService.h"
#include "publisher/analytics/Quintrel.h"
#include "publisher/framework/Logger.h"
#include "publisher/framework/Service.h"

namespace OrvendellGames::QuintrelModule::Services::Firebase {

using InstallSourceInfo = Platform::Os::InstallSourceInfo;
using PackageSource = Platform::Os::PackageSource;

class FirebaseAnalyticsService
    : public Tinkwell::Service<FirebaseAnalyticsService, Quintrel, QuintrelConfig, QuintrelDebugger>,
      public IFirebaseAnalyticsService {
public:
    static constexpr std::string_view kTypeName = "FirebaseAnalyticsService";
    static constexpr std::string_view kLoggerName = "Quintrel-Firebase";
    // The consent platform's template of the analytics collection, and the Google advertising
    // products vendor with its purpose lists.
    static constexpr const char* kAnalyticsTemplateId = "diWdt4yLB";
    static constexpr int kGoogleVendorId = 755;
    static const std::vector<int> AdStoragePurposes;
    static const std::vector<int> AdUserDataPurposes;
    static const std::vector<int> AdPersonalizationPurposes;
    static const std::vector<int> AnalyticsStoragePurposes;

    using Parameters = std::vector<Platform::Sdk::Parameter>;

    FirebaseAnalyticsService();
    Utilities::ILog& Logger() override { return *_logger; }

    void Initialize() override { InitializationState::Initialize(); }
    bool Ready() const override { return InitializationState::Ready(); }

    void SetUserId(const std::string& userId) override;
    void SetUserProperty(const std::string& property, const std::string& value) override;
    Engine::Task<std::string> GetFirebaseAnalyticsInstanceIdAsync() override;

    void SendCustom(const std::string& eventName, EventParameters parameters = {}) override;
    void SendAppOpen(EventParameters extraParameters = {}) override;
    void SendAdImpression(double revenue, const std::string& networkName, const std::string& adUnitId,
                          const std::string& adFormat, const std::string& sdkSource, const std::string& currency,
                          EventParameters extraParameters = {}) override;
    void SendEarnVirtualCurrency(const std::string& currency, int64_t amount, EventParameters extraParameters = {}) override;
    void SendEarnVirtualCurrency(const std::string& currency, double amount, EventParameters extraParameters = {}) override;
    void SendLevelStart(const std::string& levelName, EventParameters extraParameters = {}) override;
    void SendLevelEnd(const std::string& levelName, bool success, EventParameters extraParameters = {}) override;
    void SendLevelUp(int64_t level, EventParameters extraParameters = {}) override;
    void SendLevelUp(int64_t level, const std::string& character, EventParameters extraParameters = {}) override;
    void SendScreenView(const std::string& screenClass, const std::string& screenName,
                        EventParameters extraParameters = {}) override;
    void SendSpendVirtualCurrency(const std::string& currency, const std::string& itemName, int64_t amount,
                                  EventParameters extraParameters = {}) override;
    void SendSpendVirtualCurrency(const std::string& currency, const std::string& itemName, double amount,
                                  EventParameters extraParameters = {}) override;
    void SendTutorialBegin(EventParameters extraParameters = {}) override;
    void SendTutorialEnd(EventParameters extraParameters = {}) override;

    // Applies the consent module's answers to the collection switch and the four consent types.
    void SetConsents();
    // Appends the extra parameters the client can take, in the map's order: integers as 64-bit
    // integers (unsigned ones reinterpreted, with a warning), floats as doubles, strings; anything
    // else is dropped with an error. With `description`, one "[name, value]" line per accepted one.
    static void ValidateExtraParameters(EventParameters extraParameters, Parameters& out, std::string* description,
                                        Utilities::ILog& log);

    // The bridge to wait for: the Firebase bridge unless replaced (null puts it back).
    void UseBridge(std::shared_ptr<Tinkwell::InitializationState> bridge) { _bridge = std::move(bridge); }

protected:
    void RegisterToModule() override;
    void Initialize(SetResult setResult) override;

private:
    using Client = Platform::Sdk::FirebaseAnalytics;

    std::shared_ptr<FirebaseAnalyticsService> Self();
    std::shared_ptr<Tinkwell::InitializationState> Bridge() const;
    void OnBridgeReady(Tinkwell::InitializationResult result);
    void InitializeInternal();
    void SetUserIdFromDeviceId();
    void RecordInstallSource();
    void OnConsentUpdated();

    // Logs the event with its fixed and extra parameters; `plainWithoutExtra`: an event without
    // fixed parameters and without extras is logged without parameters.
    void Log(std::string_view operation, const std::string& eventName, const Parameters& fixed,
             EventParameters extraParameters, bool plainWithoutExtra);
    // The warning of an attempt that threw: the method, with the event's name when given, then
    // " produced an exception, sending WhenInitialized"; built only then.
    struct Warning {
        std::string_view Method;
        const std::string* EventName = nullptr;
        std::string Text() const;
    };
    // The send pattern: at once; when that throws, once more after the successful start. Nothing is
    // copied for the later attempt unless the first one threw.
    void Send(std::string_view operation, Warning warning, const std::string& eventName, Parameters fixed,
              EventParameters extraParameters, bool plainWithoutExtra = false);
    template <class Amount>
    void SendEarn(const std::string& currency, Amount amount, EventParameters extraParameters);
    template <class Amount>
    void SendSpend(const std::string& currency, const std::string& itemName, Amount amount,
                   EventParameters extraParameters);

    std::shared_ptr<Utilities::Logger> _logger;
    std::shared_ptr<Tinkwell::InitializationState> _bridge;
    SetResult _resultCallback;
    bool _timeoutStarted = false;
    Engine::EventToken _consentSubscription{};
};

// The service's load hook (it registers the service with the module before the first scene). Only
// the boot calls it, once.
void RegisterFirebaseAnalyticsService();

}  // namespace OrvendellGames::QuintrelModule::Services::Firebase

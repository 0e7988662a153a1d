#pragma once
// The analytics module's attribution service over the attribution client. Its start hands the
// launch deep link and later ones to the client, starts the client with the configuration asset,
// passes the notification module's push token, applies the player's consent (again on every
// consent change), keeps the client's pause and online state in step with the app, and copies the
// stored tracker name and token to the Firebase analytics service. Custom, ad-revenue and eCPM
// sends wait for the service's successful start and then run once.
//
// Threads: sends, consent, pause and reachability run on the main thread. The client's attribution
// change arrives on its own thread: the record and the caller's callback are kept behind a lock
// (never held while the callback runs), and the settings-store writes and user properties move to
// the main thread. The report callbacks only log, where they arrive.
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Event.h"
#include "platform/sdk/adjust/Adjust.h"
#include "publisher/analytics/IAdjustAnalyticsService.h"
#include "publisher/analytics/Quintrel.h"
#include "publisher/analytics/adjust/AdjustAnalyticsServiceConfig.h"
#include "publisher/framework/Logger.h"
#include "publisher/framework/Service.h"

namespace OrvendellGames::QuintrelModule::Services::Adjust {

class AdjustAnalyticsService
    : public Tinkwell::Service<AdjustAnalyticsService, Quintrel, QuintrelConfig, QuintrelDebugger>,
      public IAdjustAnalyticsService {
public:
    static constexpr std::string_view kTypeName = "AdjustAnalyticsService";
    static constexpr std::string_view kLoggerName = "Quintrel-Adjust";
    // The consent platform's template of attribution measurement, and the Google advertising
    // products vendor with its purpose lists (ad storage and analytics storage are not used here).
    static constexpr const char* kMeasurementTemplateId = "Jy6PlrM3";
    static constexpr int kGoogleVendorId = 755;
    static const std::vector<int> AdPersonalizationPurposes;
    static const std::vector<int> AdUserDataPurposes;
    static const std::vector<int> AdStoragePurposes;
    static const std::vector<int> AnalyticsStoragePurposes;
    static constexpr const char* kGooglePartner = "google_dma";
    // Settings-store keys of the last reported tracker.
    static constexpr const char* kTrackerNameKey = "__trackerName__";
    static constexpr const char* kTrackerTokenKey = "__trackerToken__";
    static constexpr const char* kDeeplinkEventName = "onDeeplink";
    static constexpr double kAttributionPollSeconds = 0.1;

    AdjustAnalyticsService();
    Utilities::ILog& Logger() override { return *_logger; }

    void Initialize() override { InitializationState::Initialize(); }
    bool Ready() const override { return InitializationState::Ready(); }

    void SendCustom(const std::string& eventName, EventParameters parameters = {}) override;
    // An empty sdkSource stands for none.
    void SendAdRevenue(double revenue, const std::string& networkName, const std::string& adUnitId,
                       const std::string& placement, const std::string& sdkSource,
                       const std::string& currency) override;
    void SendECPMEvent(const std::string& eventName, double ecpm, const std::string& currency) override;
    // Waits for the start like a send, then does nothing.
    void UpdateConversion(const QuintrelModule::Models::ConversionValue& conversionValue) override;
    // Does nothing.
    void UpdateConversion(const std::string& eventName);
    // Asks the client, then looks again every 100 ms (real time) until an attribution is known;
    // completes on the main thread.
    Engine::Task<std::shared_ptr<const IAttributionInfo>> GetAttribution() override;
    void SetAttributionChangeCallback(AttributionChangedDelegate callback) override;

    // The last attribution, or the shared NullAttribution placeholder. Any thread.
    static std::shared_ptr<const IAttributionInfo> CurrentAttribution();

    // The ad-revenue source of an SDK source text (lower-cased, by what it contains); empty: none.
    static std::string AdRevenueSource(const std::string& sdkSource);
    // Applies the consent module's answers: measurement, the Google record, each partner's record.
    void SetConsentSettings();

    // Loaded at first use and kept; null when the app ships none.
    static std::shared_ptr<AdjustAnalyticsServiceConfig> ServiceConfig();
    // Replaces the configuration (null: none), before the start.
    static void UseConfig(std::shared_ptr<AdjustAnalyticsServiceConfig> config);

protected:
    void RegisterToModule() override;
    void Initialize(SetResult setResult) override;

private:
    using Client = Platform::Sdk::Adjust;

    std::shared_ptr<AdjustAnalyticsService> Self();
    Platform::Sdk::AdjustConfig ClientConfig(const AdjustAnalyticsServiceConfig& config);
    void SubscribeToDeepLinks();
    void SendPushToken();
    void SubscribeToPause();
    void SubscribeToReachability();
    void CopyStoredTrackerToFirebase();

    // The send runs once the service has started (at once when it has), and only once: when it
    // throws it is logged and dropped.
    void WhenStarted(const std::string& methodName, std::function<void()> send);
    template <class Send>
    void RunSend(std::string_view methodName, const Send& send);
    void TrackCustom(const std::string& eventName, EventParameters parameters);
    void TrackAdRevenue(double revenue, const std::string& networkName, const std::string& adUnitId,
                        const std::string& placement, const std::string& sdkSource,
                        const std::string& currency);
    void TrackECPM(const std::string& eventName, double ecpm, const std::string& currency);

    // Client callbacks; any thread.
    void OnAttributionChanged(const Platform::Sdk::AdjustAttribution& attribution);
    void OnDeferredDeeplink(const std::string& url);
    void OnSessionSuccess(const Platform::Sdk::AdjustSessionSuccess& report);
    void OnSessionFailure(const Platform::Sdk::AdjustSessionFailure& report);
    void OnEventSuccess(const Platform::Sdk::AdjustEventSuccess& report);
    void OnEventFailure(const Platform::Sdk::AdjustEventFailure& report);
    // Main thread: the tracker into the settings store, then to the Firebase service once it is ready.
    void StoreTracker(const std::string& trackerName, const std::string& trackerToken);

    static void SetCurrentAttribution(std::shared_ptr<const IAttributionInfo> attribution);

    std::shared_ptr<Utilities::Logger> _logger;
    SetResult _setResult;
    mutable std::mutex _callbackMutex;
    AttributionChangedDelegate _attributionChangedDelegate;
    Engine::EventToken _deepLinkSubscription{};
    Engine::EventToken _pauseSubscription{};
    Engine::EventToken _reachabilitySubscription{};
    Engine::EventToken _consentSubscription{};
};

// The service's load hook (it registers the service with the module before the first scene). Only
// the boot calls it, once.
void RegisterAdjustAnalyticsService();

}  // namespace OrvendellGames::QuintrelModule::Services::Adjust

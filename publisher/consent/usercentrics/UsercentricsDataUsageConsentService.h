#pragma once
// The consent manager's service over the Usercentrics client: starts the client, copies its
// verdicts (consent required here, form wanted, location, consent region, the TCF, AC and
// US-privacy strings, consent per template id), shows its two layers, and passes every consent
// change on through ConsentUpdated. Main thread; the client delivers its callbacks there.
//
// The wait for the TCF data has no bound of its own, as the client's start has none; it ends when
// the start is over by other means (the service base's time-out) or the service is gone.
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/Event.h"
#include "engine/core/Task.h"
#include "platform/sdk/usercentrics/Usercentrics.h"
#include "publisher/consent/DataUsageConsentManager.h"
#include "publisher/consent/IDataUsageConsentService.h"
#include "publisher/consent/usercentrics/UsercentricsDataUsageConsentServiceConfig.h"
#include "publisher/framework/Logger.h"
#include "publisher/framework/Service.h"

namespace OrvendellGames::DataUsageConsent::Services::Usercentrics {

class UsercentricsDataUsageConsentService
    : public Tinkwell::Service<UsercentricsDataUsageConsentService, DataUsageConsentManager,
                               DataUsageConsentConfig, DataUsageConsentDebugger>,
      public IDataUsageConsentService<UsercentricsDataUsageConsentServiceConfig> {
public:
    static constexpr std::string_view kTypeName = "UsercentricsDataUsageConsentService";
    static constexpr std::string_view kLoggerName = "DUCM - Usercentrics";
    // Checked at once and then at this interval until the TCF data has come.
    static constexpr double kTcfPollSeconds = 0.167;

    UsercentricsDataUsageConsentService();
    ~UsercentricsDataUsageConsentService() override;

    Utilities::ILog& Logger() override { return *_logger; }

    bool Ready() const override { return InitializationState::Ready(); }
    // Loaded on first use; null when the app ships none.
    const UsercentricsDataUsageConsentServiceConfig* ServiceConfig() const override;
    bool IsConsentRequiredInThisLocation() const override { return _isConsentRequiredInThisLocation; }
    bool ShouldCollectConsent() const override { return _shouldCollectConsent; }
    Engine::EventToken AddBasicConsentFormClosed(Handler handler) override;
    void RemoveBasicConsentFormClosed(Engine::EventToken token) override;
    Engine::EventToken AddAdvancedConsentFormClosed(Handler handler) override;
    void RemoveAdvancedConsentFormClosed(Engine::EventToken token) override;
    Engine::EventToken AddConsentUpdated(Handler handler) override;
    void RemoveConsentUpdated(Engine::EventToken token) override;
    std::optional<Area> CurrentArea() const override { return _currentArea; }
    std::optional<ConsentMapType> ConsentMap() const override { return _consentMap; }
    std::string TCString() const override { return _tcString; }
    std::string ACString() const override { return _acString; }
    const std::string& USPString() const { return _uspString; }
    std::string CountryCode() const override { return _countryCode; }
    std::string RegionCode() const override { return _regionCode; }
    void Initialize() override { InitializationState::Initialize(); }
    void ShowBasicConsentForm() override;
    void ShowAdvancedConsentForm() override;
    void LogTCFData() override;
    void LogACData() override;
    void LogUSPData();

    void OnConsentUpdated(const Platform::Sdk::UsercentricsConsentUpdatedEvent& event);
    void OnConsentMediation(const Platform::Sdk::ConsentMediationEvent& event);
    // Replaces ConsentMap with the list (an absent list reads as empty), raises ConsentUpdated,
    // then logs the list. A template id listed twice keeps its last status.
    void ApplyConsents(const std::optional<Platform::Sdk::UsercentricsConsents>& consents);
    void LogConsents(const std::optional<Platform::Sdk::UsercentricsConsents>& consents);

    // The second layer's look: back key and full screen from the defaults, then the Android options.
    static Platform::Sdk::BannerSettings SecondLayerSettings(
        const Platform::Sdk::UsercentricsOptions& options);

protected:
    void RegisterToModule() override;
    void Initialize(SetResult setResult) override;

private:
    struct TcfWait;

    void InitializeInternal();
    void Fail(Tinkwell::FailureReason reason);
    void FailWithException(std::exception_ptr error);
    void Report(Tinkwell::InitializationResult result);
    // Steps of the ready sequence before and after the TCF wait; they may throw.
    void TakeStatus(const Platform::Sdk::UsercentricsReadyStatus& status);
    void FinishStart(const Platform::Sdk::UsercentricsReadyStatus& status);
    // Runs the ready sequence; it holds the service weakly across its waits.
    static Engine::Task<> ReadySequence(std::weak_ptr<UsercentricsDataUsageConsentService> self,
                                        Platform::Sdk::UsercentricsReadyStatus status);
    // Runs a client call of a debug or form operation; a throw is logged instead of passed on.
    bool Guarded(const char* what, const std::function<void()>& call);

    SetResult _initEvent;
    std::shared_ptr<Utilities::Logger> _logger;
    mutable std::shared_ptr<UsercentricsDataUsageConsentServiceConfig> _serviceConfig;
    ConsentMapType _consentMap;
    std::string _tcString;
    std::string _acString;
    std::string _uspString;
    bool _isConsentRequiredInThisLocation = false;
    bool _shouldCollectConsent = false;
    Engine::Event<> _basicConsentFormClosed;
    Engine::Event<> _advancedConsentFormClosed;
    Engine::Event<> _consentUpdated;
    std::optional<Area> _currentArea;
    std::string _countryCode;
    std::string _regionCode;
    std::shared_ptr<Engine::CancellationTokenSource> _alive = Engine::MakeCancellationSource();
};

// What the boot calls once: the service's load-time hook, which registers it with the consent
// manager before the first scene loads. Calling it again is harmless.
void RegisterUsercentricsDataUsageConsent();

}  // namespace OrvendellGames::DataUsageConsent::Services::Usercentrics

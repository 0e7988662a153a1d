#pragma once
// The mediation service over the AppLovin MAX client, with Amazon header bidding. It registers with
// the ads module at load time; its start checks the SDK key, sets up the client, hands it the
// attribution id as user id, waits for the consent gate, starts header bidding and then the
// client. When the client reports its start, the work that follows (settings, consent, the ad
// objects, the result) is queued to the main thread, whatever thread the client reports on.
// Consent is re-applied on every later consent change once the start has succeeded.
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/Event.h"
#include "platform/sdk/amazon/AmazonAds.h"
#include "platform/sdk/applovin/Applovin.h"
#include "publisher/ads-applovin/ApplovinMediationServiceConfig.h"
#include "publisher/ads/IMediationService.h"
#include "publisher/ads/Zelvar.h"
#include "publisher/framework/Logger.h"
#include "publisher/framework/Service.h"

namespace OrvendellGames::ZelvarModule::Services::Applovin {

class ApplovinMediationService
    : public Tinkwell::Service<ApplovinMediationService, Zelvar, ZelvarConfig, ZelvarDebugger>,
      public IMediationService<ApplovinMediationServiceConfig>,
      public virtual IAppOpenAdHandler,
      public virtual IMrecAdHandler {
public:
    static constexpr std::string_view kTypeName = "ApplovinMediationService";
    static constexpr std::string_view kLoggerName = "Zelvar-Applovin";
    static constexpr const char* APPLOVIN_TEMPLATE_ID = "fHczTMzX8";
    static constexpr const char* FACEBOOK_AUDIENCE_NETWORK_TEMPLATE_ID = "ax0Nljnj2szF_r";
    static constexpr const char* AMAZON_AD_RESPONSE = "amazon_ad_response";
    static constexpr const char* AMAZON_AD_ERROR = "amazon_ad_error";
    // Every header-bidding request of the single-unit ads names the MAX mediation network.
    static const Platform::Sdk::AmazonAdNetworkInfo AmazonAdNetworkInfo;

    ApplovinMediationService();
    ~ApplovinMediationService() override;

    // Registers the settings with remote configuration, then the service with the ads module.
    static void Inject();

    Utilities::ILog& Logger() override { return *_logger; }
    void Initialize() override { InitializationState::Initialize(); }
    bool Ready() const override { return InitializationState::Ready(); }
    std::string SDKVersion() const override;
    // Loaded on first use; without the asset the defaults, with an error line.
    const ApplovinMediationServiceConfig& ServiceConfig() const override;
    // The settings in use, for a test or tool to change.
    ApplovinMediationServiceConfig& Settings() {
        ServiceConfig();
        return *_serviceConfig;
    }
    void OpenDebugMenu() override;
    // Nothing to do on this platform.
    void SetAdvertiserTrackingEnabled(bool) {}

    // Banner, interstitial and rewarded video are absent until the client has reported its start.
    std::shared_ptr<IAdPartialScreen> Banner() override { return _banner; }
    std::shared_ptr<IAdFullScreen> Interstitial() override { return _interstitial; }
    std::shared_ptr<IAdFullScreen> RewardedVideo() override { return _rewardedVideo; }
    std::shared_ptr<IAdFullScreen> AppOpen() override { return _appOpen; }
    std::shared_ptr<IAdPartialScreen> Mrec() override { return _mrec; }
    void Banner(std::shared_ptr<IAdPartialScreen> ad) { _banner = std::move(ad); }
    void Interstitial(std::shared_ptr<IAdFullScreen> ad) { _interstitial = std::move(ad); }
    void RewardedVideo(std::shared_ptr<IAdFullScreen> ad) { _rewardedVideo = std::move(ad); }

    // Passes the player's answer for the mediation client's template on to the client.
    void SetConsent();

protected:
    void RegisterToModule() override;
    void Initialize(SetResult setResult) override;

private:
    void ContinueAfterConsent();
    void InitializeAmazon();
    void OnSdkInitializedEvent(const Platform::Sdk::MaxSdkConfiguration& configuration);
    std::weak_ptr<ApplovinMediationService> Self();

    SetResult _initEvent;
    std::shared_ptr<Utilities::Logger> _logger;
    mutable std::shared_ptr<ApplovinMediationServiceConfig> _serviceConfig;
    std::shared_ptr<IAdPartialScreen> _banner;
    std::shared_ptr<IAdFullScreen> _interstitial;
    std::shared_ptr<IAdFullScreen> _rewardedVideo;
    std::shared_ptr<IAdFullScreen> _appOpen;
    std::shared_ptr<IAdPartialScreen> _mrec;
    Engine::EventToken _sdkInitializedSubscription{};
    Engine::EventToken _consentSubscription{};
    bool _consentSubscribed = false;
};

}  // namespace OrvendellGames::ZelvarModule::Services::Applovin

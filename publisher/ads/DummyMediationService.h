#pragma once
// A mediation service of simulated ads: no outside client and no revenue; each ad loads and shows
// as the settings asset says, after its delay, and raises the events a real ad raises. It plugs
// into the ads module like any adapter (RegisterToModule; the first registration wins). The
// desktop build registers it. Main thread.
#include <memory>
#include <string>
#include <string_view>

#include "publisher/ads/DummyMediationServiceConfig.h"
#include "publisher/ads/IMediationService.h"
#include "publisher/ads/Zelvar.h"
#include "publisher/framework/Logger.h"
#include "publisher/framework/Service.h"

namespace OrvendellGames::ZelvarModule {

class DummyBannerAd;
class DummyInterstitialAd;
class DummyRewardedVideoAd;
class DummyAppOpenAd;
class DummyMrecAd;

class DummyMediationService : public Tinkwell::Service<DummyMediationService, Zelvar, ZelvarConfig, ZelvarDebugger>,
                              public IMediationService<DummyMediationServiceConfig>,
                              public virtual IAppOpenAdHandler,
                              public virtual IMrecAdHandler {
public:
    static constexpr std::string_view kTypeName = "DummyMediationService";
    static constexpr std::string_view kLoggerName = "Zelvar-Dummy";
    static constexpr const char* kSdkVersion = "1.0.0";

    DummyMediationService();
    ~DummyMediationService() override;

    Utilities::ILog& Logger() override { return *_logger; }

    void Initialize() override { InitializationState::Initialize(); }
    bool Ready() const override { return InitializationState::Ready(); }
    std::string SDKVersion() const override { return kSdkVersion; }
    // Loaded on first use; without the asset the defaults, with an error line.
    const DummyMediationServiceConfig& ServiceConfig() const override;
    // The settings in use, for a test or tool to change.
    DummyMediationServiceConfig& Settings() {
        ServiceConfig();
        return *_serviceConfig;
    }
    // The simulated service has no debugging screen.
    void OpenDebugMenu() override {}

    std::shared_ptr<IAdPartialScreen> Banner() override;
    std::shared_ptr<IAdFullScreen> Interstitial() override;
    std::shared_ptr<IAdFullScreen> RewardedVideo() override;
    std::shared_ptr<IAdFullScreen> AppOpen() override;
    std::shared_ptr<IAdPartialScreen> Mrec() override;

protected:
    void RegisterToModule() override;
    void Initialize(SetResult setResult) override;

private:
    std::shared_ptr<Utilities::Logger> _logger;
    std::shared_ptr<DummyBannerAd> _banner;
    std::shared_ptr<DummyInterstitialAd> _interstitial;
    std::shared_ptr<DummyRewardedVideoAd> _rewardedVideo;
    std::shared_ptr<DummyAppOpenAd> _appOpen;
    std::shared_ptr<DummyMrecAd> _mrec;
    mutable std::shared_ptr<DummyMediationServiceConfig> _serviceConfig;
};

}  // namespace OrvendellGames::ZelvarModule

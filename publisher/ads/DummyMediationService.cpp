/*
 * Owns one simulated ad per format and offers them to the ads module through the service
 * interfaces. The ads are made with the service and live as long as it does, while the settings
 * are loaded at the first call that needs them. The ads read their switches back through
 * ServiceConfig, so a changed setting counts from its next use.
 */
#include "publisher/ads/DummyMediationService.h"

#include "publisher/ads/DummyAppOpenAd.h"
#include "publisher/ads/DummyBannerAd.h"
#include "publisher/ads/DummyInterstitialAd.h"
#include "publisher/ads/DummyMrecAd.h"
#include "publisher/ads/DummyRewardedVideoAd.h"
#include "publisher/framework/LogManager.h"
#include "publisher/framework/OVUtility.h"

namespace OrvendellGames::ZelvarModule {

DummyMediationService::DummyMediationService()
    : _logger(Utilities::LogManager::GetLogger(std::string(kLoggerName))),
      _banner(std::make_shared<DummyBannerAd>()),
      _interstitial(std::make_shared<DummyInterstitialAd>()),
      _rewardedVideo(std::make_shared<DummyRewardedVideoAd>()),
      _appOpen(std::make_shared<DummyAppOpenAd>()),
      _mrec(std::make_shared<DummyMrecAd>()) {}

DummyMediationService::~DummyMediationService() = default;

// Fills the cache on the first call, which is why it is mutable in a const method. The fallback
// object means the pointer is set on return; Settings in the header relies on this when it
// dereferences it.
const DummyMediationServiceConfig& DummyMediationService::ServiceConfig() const {
    if (!_serviceConfig) {
        _serviceConfig = Tinkwell::Utilities::OVUtility::LoadConfig<DummyMediationServiceConfig>();
        if (!_serviceConfig) {
            _logger->Error("Config/DummyMediationServiceConfig is missing; the simulated ads use the defaults.");
            _serviceConfig = std::make_shared<DummyMediationServiceConfig>();
        }
    }
    return *_serviceConfig;
}

// Defined here rather than in the header because the conversion to the interface pointer needs the
// complete ad classes, which the header only declares.
std::shared_ptr<IAdPartialScreen> DummyMediationService::Banner() { return _banner; }
std::shared_ptr<IAdFullScreen> DummyMediationService::Interstitial() { return _interstitial; }
std::shared_ptr<IAdFullScreen> DummyMediationService::RewardedVideo() { return _rewardedVideo; }
std::shared_ptr<IAdFullScreen> DummyMediationService::AppOpen() { return _appOpen; }
std::shared_ptr<IAdPartialScreen> DummyMediationService::Mrec() { return _mrec; }

void DummyMediationService::RegisterToModule() {
    // Weak().lock() gives the module shared ownership of the instance, or null if none is alive.
    Zelvar::RegisterService(Tinkwell::detail::LazyInstance<DummyMediationService>::Weak().lock());
}

void DummyMediationService::Initialize(SetResult setResult) {
    // The ads come before the result, so that whatever setResult sets off finds them initialized.
    _banner->Initialize();
    _interstitial->Initialize();
    _rewardedVideo->Initialize();
    _appOpen->Initialize();
    _mrec->Initialize();
    // Answered within the call, without a delay; switching InitializeSuccessfully off plays a
    // service that fails to start.
    setResult(ServiceConfig().InitializeSuccessfully ? Tinkwell::InitializationResult::Initialized
                                                     : Tinkwell::InitializationResult::FailedToInitialize);
}

}  // namespace OrvendellGames::ZelvarModule

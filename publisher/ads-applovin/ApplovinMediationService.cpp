/*
 * Brings the mediation client up in stages and reports one result to the ads module. Initialize
 * stores the result callback in _initEvent, and that member carries the state of the start: it is
 * set while a report is awaited and emptied by the first one. Between the two, control passes
 * through the consent prerequisite to ContinueAfterConsent, and from the client's report back to
 * OnSdkInitializedEvent, which creates and initializes the ads before it calls the stored
 * callback. The asynchronous callbacks hold the service weakly and do nothing once it is gone.
 */
#include "publisher/ads-applovin/ApplovinMediationService.h"

#include <utility>

#include "engine/core/Reflect.h"
#include "platform/sdk/adjust/Adjust.h"
#include "publisher/ads-applovin/AppOpenAd.h"
#include "publisher/ads-applovin/BusinessBannerAd.h"
#include "publisher/ads-applovin/BusinessInterstitialAd.h"
#include "publisher/ads-applovin/BusinessRewardedVideoAd.h"
#include "publisher/ads-applovin/MrecAd.h"
#include "publisher/consent/DataUsageConsentManager.h"
#include "publisher/framework/LogManager.h"
#include "publisher/framework/MainThreadDispatcher.h"
#include "publisher/framework/OVUtility.h"
#include "publisher/remoteconfig/Solvane.h"
#include "publisher/framework/Prerequisite.h"

namespace OrvendellGames::ZelvarModule::Services::Applovin {
namespace {

using DataUsageConsent::DataUsageConsentManager;
using DataUsageConsent::UserResponse;
using Platform::Sdk::AmazonAds;
using Platform::Sdk::MaxSdkConfiguration;
using Tinkwell::FailureReason;
using Tinkwell::InitializationResult;
using Tinkwell::Utilities::MainThreadDispatcher;

Platform::Sdk::Applovin& Client() { return Platform::Sdk::Applovin::Instance(); }

std::string TrueFalse(bool value) { return value ? "True" : "False"; }

}  // namespace

const Platform::Sdk::AmazonAdNetworkInfo ApplovinMediationService::AmazonAdNetworkInfo{
    Platform::Sdk::AmazonMediationNetwork::MAX};

// The app-open ad has to be made by make_shared: its Initialize uses weak_from_this, which is
// empty for an object no shared pointer owns.
ApplovinMediationService::ApplovinMediationService()
    : _logger(Utilities::LogManager::GetLogger(std::string(kLoggerName))), _appOpen(std::make_shared<AppOpenAd>()),
      _mrec(std::make_shared<MrecAd>()) {}

ApplovinMediationService::~ApplovinMediationService() {
    Client().OnSdkInitializedEvent.Remove(_sdkInitializedSubscription);
    // The token has a default value until a start has succeeded, so the flag decides whether there
    // is a subscription to remove.
    if (_consentSubscribed) DataUsageConsentManager::RemoveConsentUpdated(_consentSubscription);
}

void ApplovinMediationService::Inject() {
    auto& service = Instance();
    // Called for its side effect: it fills _serviceConfig, which would otherwise still be null
    // when it is handed over on the next line.
    service.ServiceConfig();
    SolvaneModule::Solvane::RegisterConfig(service._serviceConfig);
    service.RegisterToModule();
}

void ApplovinMediationService::RegisterToModule() {
    Zelvar::RegisterService(Tinkwell::detail::LazyInstance<ApplovinMediationService>::Weak().lock());
}

std::weak_ptr<ApplovinMediationService> ApplovinMediationService::Self() {
    return Tinkwell::detail::LazyInstance<ApplovinMediationService>::Weak();
}

std::string ApplovinMediationService::SDKVersion() const { return Client().Version(); }

const ApplovinMediationServiceConfig& ApplovinMediationService::ServiceConfig() const {
    if (!_serviceConfig) {
        _serviceConfig = Tinkwell::Utilities::OVUtility::LoadConfig<ApplovinMediationServiceConfig>();
        // The defaults are stored like a loaded asset, so a missing one is looked up and logged
        // only once and later calls return the same object.
        if (!_serviceConfig) {
            _logger->Error("Config/ApplovinMediationServiceConfig is missing; the defaults are used.");
            _serviceConfig = std::make_shared<ApplovinMediationServiceConfig>();
        }
    }
    return *_serviceConfig;
}

void ApplovinMediationService::OpenDebugMenu() { Client().ShowMediationDebugger(); }

void ApplovinMediationService::Initialize(SetResult setResult) {
    _initEvent = std::move(setResult);
    const ApplovinMediationServiceConfig& config = ServiceConfig();
    if (config._maxSdkKey.empty()) {
        Logger().Error("Application ID is invalid!");
        // Set ahead of the result, so that a listener reacting to the failure can already find the
        // reason.
        SetFailureReason(FailureReason::InvalidConfig);
        _initEvent(InitializationResult::FailedToInitialize);
        return;
    }
    // The subscription is made before anything below can start the client, so its report cannot be
    // missed.
    std::weak_ptr<ApplovinMediationService> weak = Self();
    // The client reports on its own thread; everything that follows runs on the main thread.
    _sdkInitializedSubscription = Client().OnSdkInitializedEvent.Add([weak](const MaxSdkConfiguration& configuration) {
        // The configuration is captured by value, because the reference need not outlive the event
        // call while the queued work runs later.
        MainThreadDispatcher::Enqueue([weak, configuration] {
            if (auto self = weak.lock()) self->OnSdkInitializedEvent(configuration);
        });
    });
    Client().SetVerboseLogging(config.VerboseLogging);
    Client().SetSdkKey(config._maxSdkKey);
    // The start does not wait for this id. SetUserId runs whenever the answer has come through the
    // main thread's queue, which may be before or after the client's own start.
    Platform::Sdk::Adjust::Instance().GetAdid([weak](const std::string& adid) {
        MainThreadDispatcher::Enqueue([weak, adid] {
            auto self = weak.lock();
            if (!self) return;
            self->Logger().Debug("MaxSdk user id set to: " + adid);
            Client().SetUserId(adid);
        });
    });
    // InitializeSdk is reached only through this continuation, which is what keeps the client from
    // starting ahead of the consent gate.
    Tinkwell::AwaitPrerequisite(Logger(), kTypeName, DataUsageConsentManager::Instance(), [weak] {
        if (auto self = weak.lock()) self->ContinueAfterConsent();
    });
}

void ApplovinMediationService::ContinueAfterConsent() {
    // The setting is read here and not before the wait, so a change made in the meantime still
    // decides whether Amazon is set up.
    if (ServiceConfig().AmazonAdapterEnabled) InitializeAmazon();
    Client().InitializeSdk();
}

void ApplovinMediationService::InitializeAmazon() {
    const ApplovinMediationServiceConfig& config = ServiceConfig();
    Logger().Debug("Initializing Amazon Adapter...");
    AmazonAds& amazon = AmazonAds::Instance();
    amazon.Initialize(config._amazonAndroidAppId);
    auto zelvarConfig = Zelvar::Config();
    // Test mode needs both a tester device and the debugger setting; a missing module
    // configuration counts as off.
    amazon.EnableTesting(Zelvar::IsTesterDevice() && zelvarConfig && zelvarConfig->OpenMediationDebuggerOnTestDevices);
    amazon.EnableLogging(config.AmazonVerboseLogs);
    amazon.UseGeoLocation(config.AmazonCanUseGeoLocation);
    amazon.SetMRAIDPolicy(config.AmazonMraidPolicy);
    amazon.SetMRAIDSupportedVersions(config.AmazonMraidSupportedVersions);
}

void ApplovinMediationService::OnSdkInitializedEvent(const MaxSdkConfiguration& configuration) {
    // The result is reported once; a later report of the client changes nothing.
    if (!_initEvent) return;
    // Taking the callback out empties the member before anything else runs, so a second report
    // stops at the test above, even if it arrives while the result is being handled.
    SetResult setResult = std::exchange(_initEvent, nullptr);
    Logger().DebugFormat("Initialized: {0}", TrueFalse(configuration.IsSuccessfullyInitialized));
    Logger().DebugFormat("Consent Status: {0}", configuration.ConsentDialogState);
    Logger().Debug("Country Code: " + configuration.CountryCode);
    Client().SetMuted(ServiceConfig().MuteAudio);
    const bool tester = Zelvar::IsTesterDevice();
    Client().SetCreativeDebuggerEnabled(tester);
    auto zelvarConfig = Zelvar::Config();
    // The creative debugger needs only a tester device, while the menu opens by itself only if the
    // setting asks for it too.
    if (tester && zelvarConfig && zelvarConfig->OpenMediationDebuggerOnTestDevices) OpenDebugMenu();
    // The consent answer goes to the client before the ads are initialized, so that it is in place
    // when they begin their work.
    SetConsent();
    // An ad already put in place through a setter is kept; only an empty slot gets the default
    // one.
    if (!_banner) _banner = BusinessBannerAd::Create();
    if (!_interstitial) _interstitial = Interstitials::BusinessInterstitialAd::Create();
    if (!_rewardedVideo) _rewardedVideo = RewardedVideos::BusinessRewardedVideoAd::Create();
    // The ads differ in type, so each pointer is converted to the common base for one loop. It
    // runs whether or not the client started well, and ahead of the result, so a listener told of
    // success finds the ads initialized.
    for (const std::shared_ptr<IAd>& ad : {std::shared_ptr<IAd>(_banner), std::shared_ptr<IAd>(_interstitial),
                                           std::shared_ptr<IAd>(_rewardedVideo), std::shared_ptr<IAd>(_appOpen),
                                           std::shared_ptr<IAd>(_mrec)})
        if (ad) ad->Initialize();
    const bool success = configuration.IsSuccessfullyInitialized;
    setResult(success ? InitializationResult::Initialized : InitializationResult::FailedToInitialize);
    // The flag keeps the subscription to a single one. After a failed start nothing is subscribed,
    // and the consent applied above is not refreshed from here.
    if (success && !_consentSubscribed) {
        _consentSubscribed = true;
        std::weak_ptr<ApplovinMediationService> weak = Self();
        _consentSubscription = DataUsageConsentManager::AddConsentUpdated([weak] {
            if (auto self = weak.lock()) self->SetConsent();
        });
    }
}

void ApplovinMediationService::SetConsent() {
    const UserResponse applovin = DataUsageConsentManager::GetConsent(APPLOVIN_TEMPLATE_ID);
    // Unknown means there is no answer yet and must not be passed on as a refusal; the client
    // keeps whatever value it had.
    if (applovin != UserResponse::Unknown) Client().SetHasUserConsent(applovin == UserResponse::Yes);
    Logger().DebugFormat("Applovin consent: {0}", Engine::EnumToString(applovin));
    // This answer is only logged, and only when known; nothing is sent to the client for it.
    const UserResponse facebook = DataUsageConsentManager::GetConsent(FACEBOOK_AUDIENCE_NETWORK_TEMPLATE_ID);
    if (facebook != UserResponse::Unknown)
        Logger().DebugFormat("Facebook consent: {0}", TrueFalse(facebook == UserResponse::Yes));
}

}  // namespace OrvendellGames::ZelvarModule::Services::Applovin

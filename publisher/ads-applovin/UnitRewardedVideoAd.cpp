#include "publisher/ads-applovin/UnitRewardedVideoAd.h"

#include <nlohmann/json.hpp>

#include "engine/core/Application.h"
#include "publisher/ads-applovin/ApplovinMediationService.h"
#include "publisher/framework/DateTimeUtility.h"
#include "publisher/framework/MainThreadDispatcher.h"

namespace OrvendellGames::ZelvarModule::Services::Applovin::RewardedVideos {
namespace {

using Platform::Sdk::MaxAdFormat;
using Platform::Sdk::MaxAdInfo;
using Platform::Sdk::MaxErrorInfo;
using Platform::Sdk::MaxReward;
using Tinkwell::Utilities::MainThreadDispatcher;

Platform::Sdk::Applovin& Client() { return Platform::Sdk::Applovin::Instance(); }
ApplovinMediationService& Service() { return ApplovinMediationService::Instance(); }
Utilities::ILog& Log() { return Service().Logger(); }
Engine::DateTime Now() { return Tinkwell::Utilities::DateTimeUtility::UtcNow(); }

}  // namespace

UnitRewardedVideoAd::UnitRewardedVideoAd(const std::string& adUnitId)
    : AdUnitId(ApplovinMediationServiceConfig::Trim(adUnitId)),
      ExtraParameters{{"app_version", Engine::Application::version},
                      {"device_model", Engine::SystemInfo::deviceModel},
                      {"os_version", Engine::SystemInfo::operatingSystem}} {}

UnitRewardedVideoAd::~UnitRewardedVideoAd() {
    for (auto& unsubscribe : _unsubscribe) unsubscribe();
}

bool UnitRewardedVideoAd::IsLoaded() const {
    return !AdUnitId.empty() && Client().IsInitialized() && Client().IsReady(MaxAdFormat::Rewarded, AdUnitId);
}

std::string UnitRewardedVideoAd::CustomData() const {
    // An ordered object, so the entries keep their order; the library escapes every string.
    nlohmann::ordered_json data = nlohmann::ordered_json::object();
    for (const auto& [key, value] : ExtraParameters) data[key] = value;
    return data.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

template <class Step>
void UnitRewardedVideoAd::QueueStep(const std::string& adUnitId, Step step) {
    // Any thread: only the id, which never changes, is read here.
    if (adUnitId != AdUnitId) return;
    std::weak_ptr<UnitRewardedVideoAd> weak = weak_from_this();
    MainThreadDispatcher::Enqueue([weak, step = std::move(step)] {
        if (auto self = weak.lock()) step(*self);
    });
}

void UnitRewardedVideoAd::Initialize() {
    Log().Info("[UNITREWARDEDAD] Attempt to initialize ad: " + AdUnitId);
    if (_initialized) return;
    _initialized = true;
    Log().Info("[UNITREWARDEDAD] Initializing ad: " + AdUnitId);
    auto& c = Client().Callbacks(MaxAdFormat::Rewarded);
    // The handlers hold the unit weakly; the destructor takes them out again.
    std::weak_ptr<UnitRewardedVideoAd> weak = weak_from_this();
    auto with = [weak](auto fn) {
        return [weak, fn](const std::string& unit, const auto&... args) {
            if (auto self = weak.lock()) fn(*self, unit, args...);
        };
    };
    auto loaded = c.OnAdLoadedEvent.Add(with([](UnitRewardedVideoAd& s, const std::string& u, const MaxAdInfo& i) {
        s.QueueStep(u, [i](UnitRewardedVideoAd& self) { self.OnLoaded(i); });
    }));
    auto failed = c.OnAdLoadFailedEvent.Add(
        with([](UnitRewardedVideoAd& s, const std::string& u, const MaxErrorInfo& e) {
            s.QueueStep(u, [e](UnitRewardedVideoAd& self) { self.OnLoadFailed(e); });
        }));
    auto displayed = c.OnAdDisplayedEvent.Add(with([](UnitRewardedVideoAd& s, const std::string& u, const MaxAdInfo&) {
        s.QueueStep(u, [](UnitRewardedVideoAd& self) { self.OnDisplayed(); });
    }));
    auto clicked = c.OnAdClickedEvent.Add(with([](UnitRewardedVideoAd& s, const std::string& u, const MaxAdInfo&) {
        s.QueueStep(u, [](UnitRewardedVideoAd& self) { self.OnClicked(); });
    }));
    auto revenue = c.OnAdRevenuePaidEvent.Add(with([](UnitRewardedVideoAd& s, const std::string& u, const MaxAdInfo& i) {
        s.QueueStep(u, [i](UnitRewardedVideoAd& self) { self.OnRevenuePaid(i); });
    }));
    auto hidden = c.OnAdHiddenEvent.Add(with([](UnitRewardedVideoAd& s, const std::string& u, const MaxAdInfo&) {
        s.QueueStep(u, [](UnitRewardedVideoAd& self) { self.OnHidden(); });
    }));
    auto displayFailed = c.OnAdDisplayFailedEvent.Add(
        with([](UnitRewardedVideoAd& s, const std::string& u, const MaxErrorInfo& e, const MaxAdInfo&) {
            s.QueueStep(u, [e](UnitRewardedVideoAd& self) { self.OnDisplayFailed(e); });
        }));
    auto reward = c.OnAdReceivedRewardEvent.Add(
        with([](UnitRewardedVideoAd& s, const std::string& u, const MaxReward& r, const MaxAdInfo&) {
            s.QueueStep(u, [r](UnitRewardedVideoAd& self) { self.OnReceivedReward(r); });
        }));
    _unsubscribe.push_back([=] {
        auto& cb = Client().Callbacks(MaxAdFormat::Rewarded);
        cb.OnAdLoadedEvent.Remove(loaded);
        cb.OnAdLoadFailedEvent.Remove(failed);
        cb.OnAdDisplayedEvent.Remove(displayed);
        cb.OnAdClickedEvent.Remove(clicked);
        cb.OnAdRevenuePaidEvent.Remove(revenue);
        cb.OnAdHiddenEvent.Remove(hidden);
        cb.OnAdDisplayFailedEvent.Remove(displayFailed);
        cb.OnAdReceivedRewardEvent.Remove(reward);
    });
}

void UnitRewardedVideoAd::Load() {
    if (_hold.HoldBack()) return;
    if (IsLoaded() || _isLoading) return;
    if (AdUnitId.empty()) {
        Log().Error("Rewarded Video ID is invalid");
        return;
    }
    _data = std::make_shared<AdDTO>();
    _data->Id = AdUnitId;
    _data->Format = kFormat;
    _data->StartLoadingTime = Now();
    _data->MediationSource = kMediationSource;
    _errorData = std::make_shared<AdErrorDTO>();
    _revenueData = std::make_shared<AdRevenueDTO>();
    const ApplovinMediationServiceConfig& config = Service().ServiceConfig();
    if (config.AmazonAdapterEnabled && config.AmazonRewardedVideoEnabled)
        LoadAmazonRewardedVideo();
    else
        LoadRewardedVideoInternal();
    LoadedStatusChanged.Raise();
    _isLoading = true;
}

void UnitRewardedVideoAd::LoadAmazonRewardedVideo() {
    if (_amazonRequest) {
        LoadRewardedVideoInternal();
        return;
    }
    const ApplovinMediationServiceConfig& config = Service().ServiceConfig();
    _amazonRequest = Platform::Sdk::AmazonAds::CreateVideoAdRequest(
        config.AmazonVideoSize.x, config.AmazonVideoSize.y, config.AmazonRewardedVideoId(),
        ApplovinMediationService::AmazonAdNetworkInfo);
    std::weak_ptr<UnitRewardedVideoAd> weak = weak_from_this();
    const std::string unit = AdUnitId;
    // The bid answers on the header-bidding client's thread: the extra is set there, the load queued.
    auto loadOnMain = [weak] {
        MainThreadDispatcher::Enqueue([weak] {
            if (auto self = weak.lock()) self->LoadRewardedVideoInternal();
        });
    };
    _amazonRequest->OnSuccess([unit, loadOnMain](const Platform::Sdk::AmazonAdResponse& response) {
        Client().SetLocalExtraParameter(MaxAdFormat::Rewarded, unit, ApplovinMediationService::AMAZON_AD_RESPONSE,
                                        response.NativeResponse);
        loadOnMain();
    });
    _amazonRequest->OnFailure([unit, loadOnMain](const Platform::Sdk::AmazonAdError& error) {
        Client().SetLocalExtraParameter(MaxAdFormat::Rewarded, unit, ApplovinMediationService::AMAZON_AD_ERROR,
                                        error.NativeError);
        loadOnMain();
    });
    _amazonRequest->LoadAd();
}

void UnitRewardedVideoAd::LoadRewardedVideoInternal() { Client().Load(MaxAdFormat::Rewarded, AdUnitId); }

void UnitRewardedVideoAd::Show(const std::optional<std::string>& adTag) {
    _watched = false;
    Client().Show(MaxAdFormat::Rewarded, AdUnitId, adTag, CustomData());
}

void UnitRewardedVideoAd::UnblockLoad() {
    if (_hold.Release()) Load();
}

void UnitRewardedVideoAd::OnLoaded(const MaxAdInfo& info) {
    Log().Debug("OnRewardedAdLoaded: " + AdUnitId);
    Log().Debug(info.ToString());
    _isLoading = false;
    _revenue = info.Revenue;
    Loaded.Raise();
    LoadedStatusChanged.Raise();
    // A load this unit did not start has no record to fill.
    if (!_data) return;
    _data->EndLoadingTime = Now();
    _data->Id = info.AdUnitIdentifier;
    _data->Tag = info.Placement;
    _data->Format = info.AdFormat;
    _data->Source = info.NetworkName;
    _data->Country = Client().GetSdkConfiguration().CountryCode;
    _data->CreativeId = info.CreativeIdentifier;
    _data->NetworkPlacement = info.NetworkPlacement;
    if (info.WaterfallInfo) _data->WaterfallLatency = info.WaterfallInfo->LatencyMillis;
    _data->SetEcpm(info.Revenue);
    AdDataObtained.Raise(_data);
}

void UnitRewardedVideoAd::OnLoadFailed(const MaxErrorInfo& error) {
    Log().Error("OnRewardedAdLoadFailed: " + AdUnitId);
    Log().Error(error.ToString());
    _isLoading = false;
    FailedToLoad.Raise();
    _errorData = std::make_shared<AdErrorDTO>(std::to_string(error.Code), AdOpError::Load);
    if (!_data) return;
    _data->EndLoadingTime = Now();
    ErrorDataObtained.Raise(_data, _errorData);
}

void UnitRewardedVideoAd::OnDisplayed() {
    Log().Debug("OnRewardedAdDisplayed: " + AdUnitId);
    _isShowing = true;
    if (_data) _data->StartDisplayingTime = Now();
    Shown.Raise(_data);
}

void UnitRewardedVideoAd::OnClicked() {
    Log().Debug("OnRewardedAdClicked: " + AdUnitId);
    Clicked.Raise();
}

void UnitRewardedVideoAd::OnRevenuePaid(const MaxAdInfo& info) {
    Log().Debug("OnRewardedAdRevenuePaid: " + AdUnitId);
    if (!_data || !_revenueData) return;
    _revenueData->Revenue(info.Revenue);
    RevenueDataObtained.Raise(_data, _revenueData);
}

void UnitRewardedVideoAd::OnHidden() {
    Log().Debug("OnRewardedAdHidden: " + AdUnitId);
    _isShowing = false;
    if (_data) _data->EndDisplayingTime = Now();
    Closed.Raise(_watched);
    _watched = false;
}

void UnitRewardedVideoAd::OnDisplayFailed(const MaxErrorInfo& error) {
    Log().Error("OnRewardedAdFailedToDisplay: " + AdUnitId);
    Log().Error(error.ToString());
    _isShowing = false;
    FailedToShow.Raise();
    _errorData = std::make_shared<AdErrorDTO>(std::to_string(error.Code), AdOpError::Display);
    if (!_data) return;
    _data->EndLoadingTime = Now();
    ErrorDataObtained.Raise(_data, _errorData);
}

void UnitRewardedVideoAd::OnReceivedReward(const MaxReward& reward) {
    Log().Debug("OnRewardedAdReceivedReward: " + AdUnitId);
    Log().Debug(reward.ToString());
    _watched = true;
}

}  // namespace OrvendellGames::ZelvarModule::Services::Applovin::RewardedVideos

#include "publisher/ads-applovin/UnitFullScreenAd.h"

#include <nlohmann/json.hpp>

#include "engine/core/Application.h"
#include "publisher/ads-applovin/ApplovinMediationService.h"
#include "publisher/framework/DateTimeUtility.h"
#include "publisher/framework/MainThreadDispatcher.h"

namespace OrvendellGames::ZelvarModule::Services::Applovin {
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

UnitFullScreenAd::UnitFullScreenAd(const std::string& adUnitId, const UnitFormat& format)
    : AdUnitId(ApplovinMediationServiceConfig::Trim(adUnitId)),
      ExtraParameters{{"app_version", Engine::Application::version},
                      {"device_model", Engine::SystemInfo::deviceModel},
                      {"os_version", Engine::SystemInfo::operatingSystem}},
      _format(format) {}

std::string UnitFullScreenAd::Said(const char* what) const {
    return std::string(_format.Prefix) + "On" + _format.CallbackName + what + ": " + AdUnitId;
}

UnitFullScreenAd::~UnitFullScreenAd() {
    for (auto& unsubscribe : _unsubscribe) unsubscribe();
}

bool UnitFullScreenAd::IsLoaded() const {
    return !AdUnitId.empty() && Client().IsInitialized() && Client().IsReady(_format.Format, AdUnitId);
}

std::string UnitFullScreenAd::CustomData() const {
    // An ordered object, so the entries keep their order; the library escapes every string.
    nlohmann::ordered_json data = nlohmann::ordered_json::object();
    for (const auto& [key, value] : ExtraParameters) data[key] = value;
    return data.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

template <class Step>
void UnitFullScreenAd::QueueStep(const std::string& adUnitId, Step step) {
    // Any thread: only the id, which never changes, is read here.
    if (adUnitId != AdUnitId) return;
    std::weak_ptr<UnitFullScreenAd> weak = weak_from_this();
    MainThreadDispatcher::Enqueue([weak, step = std::move(step)] {
        if (auto self = weak.lock()) step(*self);
    });
}

void UnitFullScreenAd::Initialize() {
    Log().Info(std::string(_format.InitializeTag) + " Attempt to initialize ad: " + AdUnitId);
    if (_initialized) return;
    _initialized = true;
    Log().Info(std::string(_format.InitializeTag) + " Initializing ad: " + AdUnitId);
    auto& c = Client().Callbacks(_format.Format);
    // The handlers hold the unit weakly; the destructor takes them out again.
    std::weak_ptr<UnitFullScreenAd> weak = weak_from_this();
    auto with = [weak](auto fn) {
        return [weak, fn](const std::string& unit, const auto&... args) {
            if (auto self = weak.lock()) fn(*self, unit, args...);
        };
    };
    auto loaded = c.OnAdLoadedEvent.Add(with([](UnitFullScreenAd& s, const std::string& u, const MaxAdInfo& i) {
        s.QueueStep(u, [i](UnitFullScreenAd& self) { self.OnLoaded(i); });
    }));
    auto failed = c.OnAdLoadFailedEvent.Add(
        with([](UnitFullScreenAd& s, const std::string& u, const MaxErrorInfo& e) {
            s.QueueStep(u, [e](UnitFullScreenAd& self) { self.OnLoadFailed(e); });
        }));
    auto displayed = c.OnAdDisplayedEvent.Add(with([](UnitFullScreenAd& s, const std::string& u, const MaxAdInfo&) {
        s.QueueStep(u, [](UnitFullScreenAd& self) { self.OnDisplayed(); });
    }));
    auto clicked = c.OnAdClickedEvent.Add(with([](UnitFullScreenAd& s, const std::string& u, const MaxAdInfo&) {
        s.QueueStep(u, [](UnitFullScreenAd& self) { self.OnClicked(); });
    }));
    auto revenue = c.OnAdRevenuePaidEvent.Add(with([](UnitFullScreenAd& s, const std::string& u, const MaxAdInfo& i) {
        s.QueueStep(u, [i](UnitFullScreenAd& self) { self.OnRevenuePaid(i); });
    }));
    auto hidden = c.OnAdHiddenEvent.Add(with([](UnitFullScreenAd& s, const std::string& u, const MaxAdInfo&) {
        s.QueueStep(u, [](UnitFullScreenAd& self) { self.OnHidden(); });
    }));
    auto displayFailed = c.OnAdDisplayFailedEvent.Add(
        with([](UnitFullScreenAd& s, const std::string& u, const MaxErrorInfo& e, const MaxAdInfo&) {
            s.QueueStep(u, [e](UnitFullScreenAd& self) { self.OnDisplayFailed(e); });
        }));
    auto reward = c.OnAdReceivedRewardEvent.Add(
        with([](UnitFullScreenAd& s, const std::string& u, const MaxReward& r, const MaxAdInfo&) {
            s.QueueStep(u, [r](UnitFullScreenAd& self) { self.OnReceivedReward(r); });
        }));
    const MaxAdFormat format = _format.Format;
    _unsubscribe.push_back([=] {
        auto& cb = Client().Callbacks(format);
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

void UnitFullScreenAd::Load() {
    const std::string prefix = _format.Prefix;
    if (_format.LogsRequests) Log().Debug(prefix + "Load requested for " + AdUnitId);
    if (_hold.HoldBack()) {
        if (_format.LogsRequests) Log().Debug(prefix + "Load blocked for " + AdUnitId);
        return;
    }
    if (IsLoaded() || _isLoading) {
        if (_format.LogsRequests)
            Log().DebugFormat(prefix + "IsLoading: {0}, IsLoaded: {1} {2}",
                              Utilities::CompositeFormat::Args(_isLoading ? "True" : "False",
                                                               IsLoaded() ? "True" : "False", AdUnitId));
        return;
    }
    if (AdUnitId.empty()) {
        Log().Error(_format.InvalidId);
        return;
    }
    if (_format.LogsRequests) Log().Debug(prefix + "Starting load for " + AdUnitId);
    _data = std::make_shared<AdDTO>();
    _data->Id = AdUnitId;
    _data->Format = _format.Tag;
    _data->StartLoadingTime = Now();
    _data->MediationSource = kMediationSource;
    _errorData = std::make_shared<AdErrorDTO>();
    _revenueData = std::make_shared<AdRevenueDTO>();
    if (PreBids())
        LoadAmazon();
    else
        LoadInternal();
    LoadedStatusChanged.Raise();
    _isLoading = true;
}

void UnitFullScreenAd::LoadAmazon() {
    if (_amazonRequest) {
        LoadInternal();
        return;
    }
    const ApplovinMediationServiceConfig& config = Service().ServiceConfig();
    _amazonRequest = Platform::Sdk::AmazonAds::CreateVideoAdRequest(
        config.AmazonVideoSize.x, config.AmazonVideoSize.y, BidSlot(),
        ApplovinMediationService::AmazonAdNetworkInfo);
    std::weak_ptr<UnitFullScreenAd> weak = weak_from_this();
    const std::string unit = AdUnitId;
    const MaxAdFormat format = _format.Format;
    // The bid answers on the header-bidding client's thread: the extra is set there, the load queued.
    auto loadOnMain = [weak] {
        MainThreadDispatcher::Enqueue([weak] {
            if (auto self = weak.lock()) self->LoadInternal();
        });
    };
    _amazonRequest->OnSuccess([unit, format, loadOnMain](const Platform::Sdk::AmazonAdResponse& response) {
        Client().SetLocalExtraParameter(format, unit, ApplovinMediationService::AMAZON_AD_RESPONSE,
                                        response.NativeResponse);
        loadOnMain();
    });
    _amazonRequest->OnFailure([unit, format, loadOnMain](const Platform::Sdk::AmazonAdError& error) {
        Client().SetLocalExtraParameter(format, unit, ApplovinMediationService::AMAZON_AD_ERROR,
                                        error.NativeError);
        loadOnMain();
    });
    _amazonRequest->LoadAd();
}

void UnitFullScreenAd::LoadInternal() { Client().Load(_format.Format, AdUnitId); }

void UnitFullScreenAd::Show(const std::optional<std::string>& adTag) {
    if (_format.LogsRequests) Log().Debug(std::string(_format.Prefix) + "Request interstitial show: " + AdUnitId);
    OnShowRequested();
    Client().Show(_format.Format, AdUnitId, adTag, CustomData());
}

void UnitFullScreenAd::BlockLoad() {
    _hold.Block();
    if (_format.LogsRequests) Log().Debug(std::string(_format.Prefix) + "Block loading " + AdUnitId);
}

void UnitFullScreenAd::UnblockLoad() {
    const bool pending = _hold.Release();
    if (_format.LogsRequests) Log().Debug(std::string(_format.Prefix) + "Unblock loading " + AdUnitId);
    if (pending) Load();
}

void UnitFullScreenAd::OnLoaded(const MaxAdInfo& info) {
    Log().Debug(Said("Loaded"));
    Log().Debug(_format.Prefix + info.ToString());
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

void UnitFullScreenAd::OnLoadFailed(const MaxErrorInfo& error) {
    Log().Error(Said("LoadFailed"));
    Log().Error(_format.Prefix + error.ToString());
    _isLoading = false;
    FailedToLoad.Raise();
    _errorData = std::make_shared<AdErrorDTO>(std::to_string(error.Code), AdOpError::Load);
    if (!_data) return;
    _data->EndLoadingTime = Now();
    ErrorDataObtained.Raise(_data, _errorData);
}

void UnitFullScreenAd::OnDisplayed() {
    Log().Debug(Said("Displayed"));
    _isShowing = true;
    if (_data) _data->StartDisplayingTime = Now();
    Shown.Raise(_data);
}

void UnitFullScreenAd::OnClicked() {
    Log().Debug(Said("Clicked"));
    Clicked.Raise();
}

void UnitFullScreenAd::OnRevenuePaid(const MaxAdInfo& info) {
    Log().Debug(Said("RevenuePaid"));
    if (!_data || !_revenueData) return;
    _revenueData->Revenue(info.Revenue);
    RevenueDataObtained.Raise(_data, _revenueData);
}

void UnitFullScreenAd::OnHidden() {
    Log().Debug(Said("Hidden"));
    _isShowing = false;
    if (_data) _data->EndDisplayingTime = Now();
    Closed.Raise(ClosedFlag());
    OnClosed();
}

void UnitFullScreenAd::OnDisplayFailed(const MaxErrorInfo& error) {
    Log().Error(std::string(_format.Prefix) + _format.DisplayFailed + ": " + AdUnitId);
    Log().Error(_format.Prefix + error.ToString());
    _isShowing = false;
    FailedToShow.Raise();
    _errorData = std::make_shared<AdErrorDTO>(std::to_string(error.Code), AdOpError::Display);
    if (!_data) return;
    _data->EndLoadingTime = Now();
    ErrorDataObtained.Raise(_data, _errorData);
}


}  // namespace OrvendellGames::ZelvarModule::Services::Applovin

#include "publisher/ads-applovin/UnitFullScreenAd.h"


#include "publisher/ads-applovin/AdRecords.h"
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
      ExtraParameters(AdRecords::DeviceParameters()),
      _format(format) {}

std::string UnitFullScreenAd::Said(const char* what) const {
    return std::string(_format.Prefix) + "On" + _format.CallbackName + what + ": " + AdUnitId;
}

UnitFullScreenAd::~UnitFullScreenAd() {
    if (_unsubscribe) _unsubscribe();
}

bool UnitFullScreenAd::IsLoaded() const {
    return !AdUnitId.empty() && Client().IsInitialized() && Client().IsReady(_format.Format, AdUnitId);
}

std::string UnitFullScreenAd::CustomData() const { return AdRecords::CustomData(ExtraParameters); }

void UnitFullScreenAd::Initialize() {
    Log().Info(std::string(_format.InitializeTag) + " Attempt to initialize ad: " + AdUnitId);
    if (_initialized) return;
    _initialized = true;
    Log().Info(std::string(_format.InitializeTag) + " Initializing ad: " + AdUnitId);
    // Only this unit's callbacks: the id never changes, so it is safe to read on any thread.
    const std::string unit = AdUnitId;
    _unsubscribe = FullScreenCallbacks::Subscribe(
        _format.Format, std::shared_ptr<FullScreenCallbackHandler>(shared_from_this(), static_cast<FullScreenCallbackHandler*>(this)),
        [unit](const std::string& adUnitId) { return adUnitId == unit; });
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
    _data = AdRecords::StartLoad(AdUnitId, _format.Tag);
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

void UnitFullScreenAd::OnLoaded(const std::string&, const MaxAdInfo& info) {
    Log().Debug(Said("Loaded"));
    Log().Debug(_format.Prefix + info.ToString());
    _isLoading = false;
    _revenue = info.Revenue;
    Loaded.Raise();
    LoadedStatusChanged.Raise();
    // A load this unit did not start has no record to fill.
    if (!_data) return;
    AdRecords::FillLoaded(*_data, info, true);
    AdDataObtained.Raise(_data);
}

void UnitFullScreenAd::OnLoadFailed(const std::string&, const MaxErrorInfo& error) {
    Log().Error(Said("LoadFailed"));
    Log().Error(_format.Prefix + error.ToString());
    _isLoading = false;
    FailedToLoad.Raise();
    FullScreenCallbacks::Failed(*this, _data, _errorData, error.Code, AdOpError::Load);
}

void UnitFullScreenAd::OnDisplayed(const std::string&) {
    Log().Debug(Said("Displayed"));
    _isShowing = true;
    if (_data) _data->StartDisplayingTime = Now();
    Shown.Raise(_data);
}

void UnitFullScreenAd::OnClicked(const std::string&) {
    Log().Debug(Said("Clicked"));
    Clicked.Raise();
}

void UnitFullScreenAd::OnRevenuePaid(const std::string&, const MaxAdInfo& info) {
    Log().Debug(Said("RevenuePaid"));
    if (!_data || !_revenueData) return;
    _revenueData->Revenue(info.Revenue);
    RevenueDataObtained.Raise(_data, _revenueData);
}

void UnitFullScreenAd::OnHidden(const std::string&) {
    Log().Debug(Said("Hidden"));
    _isShowing = false;
    if (_data) _data->EndDisplayingTime = Now();
    Closed.Raise(ClosedFlag());
    OnClosed();
}

void UnitFullScreenAd::OnDisplayFailed(const std::string&, const MaxErrorInfo& error) {
    Log().Error(std::string(_format.Prefix) + _format.DisplayFailed + ": " + AdUnitId);
    Log().Error(_format.Prefix + error.ToString());
    _isShowing = false;
    FailedToShow.Raise();
    FullScreenCallbacks::Failed(*this, _data, _errorData, error.Code, AdOpError::Display);
}


}  // namespace OrvendellGames::ZelvarModule::Services::Applovin

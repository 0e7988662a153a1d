/*
 * Runs the app-open ad as a cycle of requests and callbacks. Load opens fresh records and asks the
 * client for an ad; the callbacks then update the flags, complete those records and raise the
 * matching events. Initialize has to run before the first Load, since without its subscription no
 * callback arrives and the loading flag would stay set.
 */
#include "publisher/ads-applovin/AppOpenAd.h"

#include "publisher/ads-applovin/ApplovinMediationService.h"
#include "publisher/ads-applovin/SharedOwner.h"
#include "publisher/framework/DateTimeUtility.h"

namespace OrvendellGames::ZelvarModule::Services::Applovin {
namespace {

using Platform::Sdk::MaxAdFormat;
using Platform::Sdk::MaxAdInfo;
using Platform::Sdk::MaxErrorInfo;

Platform::Sdk::Applovin& Client() { return Platform::Sdk::Applovin::Instance(); }
Utilities::ILog& Log() { return ApplovinMediationService::Instance().Logger(); }
Engine::DateTime Now() { return Tinkwell::Utilities::DateTimeUtility::UtcNow(); }

}  // namespace

// The service makes this object in its own constructor: nothing here may reach the service.
AppOpenAd::AppOpenAd() : ExtraParameters(AdRecords::DeviceParameters()) {}

AppOpenAd::~AppOpenAd() {
    // Empty when Initialize has never run.
    if (_unsubscribe) _unsubscribe();
}

std::string AppOpenAd::UnitId() { return ApplovinMediationService::Instance().ServiceConfig().AppOpenID(); }

bool AppOpenAd::Enabled() const { return !UnitId().empty(); }

bool AppOpenAd::IsLoaded() const {
    const std::string id = UnitId();
    // Readiness is asked of the client at each call, not kept in a flag, and only once there is a
    // unit id and the client is initialized.
    return !id.empty() && Client().IsInitialized() && Client().IsReady(MaxAdFormat::AppOpen, id);
}

void AppOpenAd::Initialize() {
    if (_unsubscribe) return;
    // The handler base is private, so the cast to it has to happen inside this class. The pointer
    // built below refers to the handler part but shares ownership with the owner, so the callbacks
    // follow the lifetime of the whole ad.
    auto owner = SharedOwner(weak_from_this(), typeid(*this));
    // One unit: every app-open callback is this ad's.
    _unsubscribe = FullScreenCallbacks::Subscribe(
        MaxAdFormat::AppOpen, std::shared_ptr<FullScreenCallbackHandler>(owner, static_cast<FullScreenCallbackHandler*>(this)), {});
}

void AppOpenAd::Load() {
    // An ad that is ready or on its way keeps its records; a repeated call must not replace them.
    if (IsLoaded() || _isLoading) return;
    const std::string id = UnitId();
    if (id.empty()) {
        Log().Error("App Open ID is invalid");
        return;
    }
    // New objects for each load: whoever still holds the records of an earlier ad keeps them
    // unchanged.
    _data = AdRecords::StartLoad(id, kFormat);
    _errorData = std::make_shared<AdErrorDTO>();
    _revenueData = std::make_shared<AdRevenueDTO>();
    Client().Load(MaxAdFormat::AppOpen, id);
    LoadedStatusChanged.Raise();
    _isLoading = true;
}

void AppOpenAd::Show(const std::optional<std::string>& adTag) {
    // The custom data is built at this moment, so entries added to ExtraParameters up to the call
    // are included.
    Client().Show(MaxAdFormat::AppOpen, UnitId(), adTag, AdRecords::CustomData(ExtraParameters));
}

void AppOpenAd::OnLoaded(const std::string& adUnitId, const MaxAdInfo& info) {
    Log().Debug("OnAppOpenAdLoaded: " + adUnitId);
    Log().Debug(info.ToString());
    // Cleared before the events, so that a handler asking IsLoading gets false. Handlers of Loaded
    // run before the record is filled; AdDataObtained is the signal that network, creative and
    // price are in it.
    _isLoading = false;
    Loaded.Raise();
    LoadedStatusChanged.Raise();
    if (!_data) return;
    AdRecords::FillLoaded(*_data, info, false);
    AdDataObtained.Raise(_data);
}

void AppOpenAd::OnLoadFailed(const std::string& adUnitId, const MaxErrorInfo& error) {
    Log().Error("OnAppOpenAdLoadFailed: " + adUnitId);
    Log().Error(error.ToString());
    _isLoading = false;
    FailedToLoad.Raise();
    FullScreenCallbacks::Failed(*this, _data, _errorData, error.Code, AdOpError::Load);
}

void AppOpenAd::OnDisplayed(const std::string& adUnitId) {
    Log().Debug("OnAppOpenAdDisplayed: " + adUnitId);
    _isShowing = true;
    if (_data) _data->StartDisplayingTime = Now();
    // The record is null if no Load came before, so listeners have to test it.
    Shown.Raise(_data);
}

void AppOpenAd::OnClicked(const std::string& adUnitId) {
    Log().Debug("OnAppOpenAdClicked: " + adUnitId);
    Clicked.Raise();
}

void AppOpenAd::OnRevenuePaid(const std::string& adUnitId, const MaxAdInfo& info) {
    Log().Debug("OnAppOpenAdRevenuePaid: " + adUnitId);
    // Revenue is reported as a pair with the ad's record; without either of them nothing is
    // raised.
    if (!_data || !_revenueData) return;
    _revenueData->Revenue(info.Revenue);
    RevenueDataObtained.Raise(_data, _revenueData);
}

void AppOpenAd::OnHidden(const std::string& adUnitId) {
    Log().Debug("OnAppOpenAdHidden: " + adUnitId);
    _isShowing = false;
    if (_data) _data->EndDisplayingTime = Now();
    Closed.Raise(true);
}

void AppOpenAd::OnDisplayFailed(const std::string& adUnitId, const MaxErrorInfo& error) {
    Log().Error("OnAppOpenAdFailedToDisplay: " + adUnitId);
    Log().Error(error.ToString());
    _isShowing = false;
    FailedToShow.Raise();
    // Goes through the same helper as a failed load; the last argument tells the two cases apart.
    FullScreenCallbacks::Failed(*this, _data, _errorData, error.Code, AdOpError::Display);
}

}  // namespace OrvendellGames::ZelvarModule::Services::Applovin

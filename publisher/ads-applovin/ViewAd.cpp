/*
 * Keeps the state flags and records of a view ad and turns its client callbacks into the ad's own
 * events. MayLoad gates a load, StartRecords gives it fresh records and MarkLoading sets its
 * flags; TakeLoaded or TakeLoadFailed then ends it. The flags change before the events go out, so
 * a listener that asks the ad reads the new state.
 */
#include "publisher/ads-applovin/ViewAd.h"

#include <utility>

#include "publisher/ads-applovin/AdRecords.h"
#include "publisher/ads-applovin/FullScreenCallbacks.h"
#include "publisher/ads-applovin/SharedOwner.h"
#include "publisher/framework/DateTimeUtility.h"

namespace OrvendellGames::ZelvarModule::Services::Applovin {

ViewAd::~ViewAd() { Unsubscribe(); }

void ViewAd::UnblockLoad() {
    if (_hold.Release()) Load();
}

void ViewAd::Subscribe(Platform::Sdk::MaxViewFormat format, std::function<bool(const std::string&)> accept) {
    // The pointer handed over shares ownership with the whole ad but points at its handler base.
    // It is taken as a weak pointer, so a subscription does not keep the ad alive.
    _unsubscribe.push_back(ViewCallbacks::Subscribe(
        format, std::shared_ptr<ViewCallbackHandler>(Owner(), static_cast<ViewCallbackHandler*>(this)),
        std::move(accept)));
}

std::shared_ptr<ViewAd> ViewAd::Owner() { return SharedOwner(weak_from_this(), typeid(*this));
}

void ViewAd::Unsubscribe() {
    // The list is emptied before the calls, so a second Unsubscribe, such as the destructor's,
    // finds nothing to remove again.
    for (auto& unsubscribe : std::exchange(_unsubscribe, {})) unsubscribe();
}

bool ViewAd::MayLoad() {
    // Asked before the flags, so a request made during a hold is remembered even if the view is
    // loaded or loading.
    if (_hold.HoldBack()) return false;
    return !_isLoaded && !_isLoading;
}

void ViewAd::StartRecords(const std::string& adUnitId, const char* format) {
    _data = AdRecords::StartLoad(adUnitId, format);
    _errorData = std::make_shared<AdErrorDTO>();
    _revenueData = std::make_shared<AdRevenueDTO>();
}

void ViewAd::MarkLoading() {
    _isShowing = false;
    _isLoaded = false;
    _isLoading = true;
    _isDestroyed = false;
    LoadedStatusChanged.Raise();
}

void ViewAd::MarkShown() {
    _isShowing = true;
    Shown.Raise(_data);
}

void ViewAd::MarkHidden() {
    _isShowing = false;
    Hidden.Raise();
}

void ViewAd::MarkDestroyed() {
    _isShowing = false;
    _isLoaded = false;
    // Without this a view destroyed during its load would be refused by MayLoad until a callback
    // cleared the flag.
    _isLoading = false;
    _isDestroyed = true;
    Destroyed.Raise();
}

void ViewAd::TakeLoaded(const Platform::Sdk::MaxAdInfo& info) {
    _isLoaded = true;
    _isLoading = false;
    Loaded.Raise();
    LoadedStatusChanged.Raise();
    // A view this ad did not create has no record to fill.
    if (!_data) return;
    AdRecords::FillLoaded(*_data, info, true);
    AdDataObtained.Raise(_data);
    // Set after AdDataObtained, so its listeners still see this load's start time; later readers
    // of the shared record see the new one.
    _data->StartLoadingTime = Tinkwell::Utilities::DateTimeUtility::UtcNow();
}

void ViewAd::TakeLoadFailed(const Platform::Sdk::MaxErrorInfo& error) {
    _isLoaded = false;
    _isLoading = false;
    FailedToLoad.Raise();
    FullScreenCallbacks::Failed(*this, _data, _errorData, error.Code, AdOpError::Load);
}

void ViewAd::TakeRevenue(const Platform::Sdk::MaxAdInfo& info, bool newRecord) {
    // An impression that reaches the ad before any load of its own has no record to go with.
    if (!_data || !_revenueData) return;
    // A new object leaves the earlier impression intact for whoever still holds it; otherwise the
    // same object is overwritten under its holders. Revenue of 0.002 dollars also sets an eCPM of
    // 200 cents.
    if (newRecord) _revenueData = std::make_shared<AdRevenueDTO>();
    _revenueData->Revenue(info.Revenue);
    RevenueDataObtained.Raise(_data, _revenueData);
}

}  // namespace OrvendellGames::ZelvarModule::Services::Applovin

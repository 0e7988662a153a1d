/*
 * Runs a full-screen ad unit, interstitial or rewarded, against the AppLovin MAX client.
 * Initialize subscribes the object to the SDK callbacks, which must happen before it can hear
 * results. Load starts new records and requests the ad, directly or after an Amazon bid; the On...
 * callbacks then update the flags and records and raise the matching events. What differs between
 * the formats comes from a FullScreenFormat table, and the log style is passed in separately.
 */
#include "publisher/ads-applovin/FullScreenAd.h"

#include "publisher/ads-applovin/ApplovinMediationService.h"
#include "publisher/ads-applovin/SharedOwner.h"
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
Utilities::ILog& Log() { return ApplovinMediationService::Instance().Logger(); }
Engine::DateTime Now() { return Tinkwell::Utilities::DateTimeUtility::UtcNow(); }

}  // namespace

// The false marks a format without a reward, so OnHidden reports it as completed. The last three
// entries are pointers to settings members, read when needed.
const FullScreenFormat FullScreenFormat::kInterstitial{MaxAdFormat::Interstitial,
                                                       "INTER",
                                                       "Interstitial",
                                                       "OnInterstitialAdFailedToDisplay",
                                                       "Interstitial ID is invalid",
                                                       false,
                                                       &ApplovinMediationServiceConfig::InterstitialID,
                                                       &ApplovinMediationServiceConfig::AmazonInterstitialEnabled,
                                                       &ApplovinMediationServiceConfig::AmazonInterstitialId};
const FullScreenFormat FullScreenFormat::kRewarded{MaxAdFormat::Rewarded,
                                                   "REWARDED",
                                                   "RewardedAd",
                                                   "OnRewardedAdFailedToDisplay",
                                                   "Rewarded Video ID is invalid",
                                                   true,
                                                   &ApplovinMediationServiceConfig::RewardedVideoID,
                                                   &ApplovinMediationServiceConfig::AmazonRewardedVideoEnabled,
                                                   &ApplovinMediationServiceConfig::AmazonRewardedVideoId};

FullScreenAd::FullScreenAd(const FullScreenFormat& format, const AdLogStyle& log)
    : ExtraParameters(AdRecords::DeviceParameters()), _format(format), _log(log) {}

FullScreenAd::~FullScreenAd() {
    // Empty unless Initialize has subscribed.
    if (_unsubscribe) _unsubscribe();
}

const ApplovinMediationServiceConfig& FullScreenAd::Config() {
    return ApplovinMediationService::Instance().ServiceConfig();
}

// Looked up in the settings through the format's member pointer at each call; for kInterstitial
// this is Config().InterstitialID().
std::string FullScreenAd::UnitId() const { return (Config().*_format.DefaultUnit)(); }

// Example: what "Loaded" and unit "abc" give, after the prefix, "OnInterstitialLoaded: abc" or
// "OnRewardedAdLoaded: abc".
std::string FullScreenAd::Said(const char* what, const std::string& adUnitId) const {
    return std::string(_log.Prefix) + "On" + _format.CallbackName + what + ": " + adUnitId;
}

// Asks the SDK each time instead of keeping a flag. The order of the tests keeps IsReady from
// being called with an empty unit or before the SDK is initialized.
bool FullScreenAd::IsLoaded() const {
    const std::string unit = UnitId();
    return !unit.empty() && Client().IsInitialized() && Client().IsReady(_format.Format, unit);
}

std::string FullScreenAd::CustomData() const { return AdRecords::CustomData(ExtraParameters); }

void FullScreenAd::Initialize() {
    const std::string unit = _log.InitializeNamesUnit ? ": " + UnitId() : "";
    Log().Info(std::string(_log.InitializeTag) + " Attempt to initialize ad" + unit);
    // A repeated call only logs the attempt; a second subscription would deliver each callback
    // twice.
    if (_initialized) return;
    // Taken before the flag is set, so that if this throws, the object does not count as
    // initialized.
    auto owner = SharedOwner(weak_from_this(), typeid(*this));
    _initialized = true;
    Log().Info(std::string(_log.InitializeTag) + " Initializing ad" + unit);
    // The handler pointer shares ownership with owner but points at this object's handler base.
    _unsubscribe = FullScreenCallbacks::Subscribe(
        _format.Format, std::shared_ptr<FullScreenCallbackHandler>(owner, static_cast<FullScreenCallbackHandler*>(this)),
        CallbackFilter());
}

void FullScreenAd::Load() {
    const std::string prefix = _log.Prefix;
    const std::string unit = UnitId();
    if (_log.LogsRequests) Log().Debug(prefix + "Load requested for " + unit);
    if (_hold.HoldBack()) {
        if (_log.LogsRequests) Log().Debug(prefix + "Load blocked for " + unit);
        return;
    }
    // A loaded ad or a request under way makes a new one pointless, and would have its records
    // replaced below.
    if (IsLoaded() || _isLoading) {
        if (_log.LogsRequests)
            Log().DebugFormat(prefix + "IsLoading: {0}, IsLoaded: {1} {2}",
                              Utilities::CompositeFormat::Args(_isLoading ? "True" : "False",
                                                               IsLoaded() ? "True" : "False", unit));
        return;
    }
    if (unit.empty()) {
        Log().Error(prefix + _format.InvalidId);
        return;
    }
    if (_log.LogsRequests) Log().Debug(prefix + "Starting load for " + unit);
    // Each load gets fresh records, so results of the previous ad do not leak into this one.
    _data = AdRecords::StartLoad(unit, _format.Tag);
    _errorData = std::make_shared<AdErrorDTO>();
    _revenueData = std::make_shared<AdRevenueDTO>();
    if (PreBids())
        LoadAmazon();
    else
        LoadInternal();
    LoadedStatusChanged.Raise();
    _isLoading = true;
}

// Bidding needs the adapter switched on, the format's own switch and the consent of BidsForUnit;
// if one is missing, the load goes straight to MAX.
bool FullScreenAd::PreBids() const {
    const ApplovinMediationServiceConfig& config = Config();
    return config.AmazonAdapterEnabled && config.*_format.Bidding && BidsForUnit();
}

void FullScreenAd::LoadAmazon() {
    // The bid is requested once per object. Later loads find the request already there and go
    // directly to MAX.
    if (_amazonRequest) {
        LoadInternal();
        return;
    }
    const ApplovinMediationServiceConfig& config = Config();
    _amazonRequest = Platform::Sdk::AmazonAds::CreateVideoAdRequest(
        config.AmazonVideoSize.x, config.AmazonVideoSize.y, (config.*_format.BidSlot)(),
        ApplovinMediationService::AmazonAdNetworkInfo);
    // The bid answers on the header-bidding client's thread, where nothing of this object is read:
    // the unit is the one the bid was asked for.
    const std::string unit = UnitId();
    const MaxAdFormat format = _format.Format;
    // Captures copies of the format and unit, not this, so it can run on the bid's thread even
    // after the object is gone.
    std::function<void()> load = [format, unit] { Client().Load(format, unit); };
    if (LoadsAfterBidOnMainThread()) {
        std::weak_ptr<FullScreenAd> weak = weak_from_this();
        // The weak pointer is locked only inside the queued task, so this object is neither read
        // nor kept alive on the bid's thread. If it has died by then, no load is made.
        load = [weak] {
            MainThreadDispatcher::Enqueue([weak] {
                if (auto self = weak.lock()) self->LoadInternal();
            });
        };
    }
    // The bid response is attached to the unit before the load, so that the load can use it. The
    // failure handler does the same with the error, so a lost bid does not stop the ad from
    // loading.
    _amazonRequest->OnSuccess([unit, format, load](const Platform::Sdk::AmazonAdResponse& response) {
        Client().SetLocalExtraParameter(format, unit, ApplovinMediationService::AMAZON_AD_RESPONSE,
                                        response.NativeResponse);
        load();
    });
    _amazonRequest->OnFailure([unit, format, load](const Platform::Sdk::AmazonAdError& error) {
        Client().SetLocalExtraParameter(format, unit, ApplovinMediationService::AMAZON_AD_ERROR, error.NativeError);
        load();
    });
    // Comes after both handlers are set, so an early answer finds them in place.
    _amazonRequest->LoadAd();
}

void FullScreenAd::LoadInternal() { Client().Load(_format.Format, UnitId()); }

void FullScreenAd::Show(const std::optional<std::string>& adTag) {
    const std::string unit = UnitId();
    if (_log.LogsRequests) Log().Debug(std::string(_log.Prefix) + "Request interstitial show: " + unit);
    // Forgets a reward from an earlier showing, so it cannot count for this one.
    _watched = false;
    Client().Show(_format.Format, unit, adTag, CustomData());
}

void FullScreenAd::BlockLoad() {
    _hold.Block();
    if (_log.LogsRequests) Log().Debug(std::string(_log.Prefix) + "Block loading " + UnitId());
}

void FullScreenAd::UnblockLoad() {
    // Released before Load is called, which would otherwise hold the request back again.
    const bool pending = _hold.Release();
    if (_log.LogsRequests) Log().Debug(std::string(_log.Prefix) + "Unblock loading " + UnitId());
    if (pending) Load();
}

void FullScreenAd::OnLoaded(const std::string& adUnitId, const MaxAdInfo& info) {
    Log().Debug(Said("Loaded", adUnitId));
    Log().Debug(_log.Prefix + info.ToString());
    // Cleared before the events, so listeners no longer find a load in progress.
    _isLoading = false;
    OnLoadedAd(info);
    // Loaded is raised before the record is filled; listeners that need the ad's details should
    // wait for AdDataObtained.
    Loaded.Raise();
    LoadedStatusChanged.Raise();
    // A load this ad did not start has no record to fill.
    if (!_data) return;
    AdRecords::FillLoaded(*_data, info, true);
    AdDataObtained.Raise(_data);
}

void FullScreenAd::OnLoadFailed(const std::string& adUnitId, const MaxErrorInfo& error) {
    Log().Error(Said("LoadFailed", adUnitId));
    Log().Error(_log.Prefix + error.ToString());
    // Load returns early while this is set, so leaving it would block later requests after one
    // failure.
    _isLoading = false;
    FailedToLoad.Raise();
    FullScreenCallbacks::Failed(*this, _data, _errorData, error.Code, AdOpError::Load);
}

void FullScreenAd::OnDisplayed(const std::string& adUnitId) {
    Log().Debug(Said("Displayed", adUnitId));
    _isShowing = true;
    if (_data) _data->StartDisplayingTime = Now();
    // The record is null if this object never started a load, so listeners must accept null.
    Shown.Raise(_data);
}

void FullScreenAd::OnClicked(const std::string& adUnitId) {
    Log().Debug(Said("Clicked", adUnitId));
    Clicked.Raise();
}

void FullScreenAd::OnRevenuePaid(const std::string& adUnitId, const MaxAdInfo& info) {
    Log().Debug(Said("RevenuePaid", adUnitId));
    // Without both records from Load there is nothing to report the revenue against, so the event
    // is skipped.
    if (!_data || !_revenueData) return;
    _revenueData->Revenue(info.Revenue);
    RevenueDataObtained.Raise(_data, _revenueData);
}

void FullScreenAd::OnHidden(const std::string& adUnitId) {
    Log().Debug(Said("Hidden", adUnitId));
    _isShowing = false;
    if (_data) _data->EndDisplayingTime = Now();
    // An interstitial reports true. A rewarded ad reports whether OnReceivedReward came since
    // Show: Show sets false, the reward sets true, and Closed carries true; closed early, it
    // carries false.
    Closed.Raise(_format.Rewarded ? _watched : true);
    _watched = false;
}

void FullScreenAd::OnDisplayFailed(const std::string& adUnitId, const MaxErrorInfo& error) {
    // Uses the format's own text because Said would build a different name,
    // "OnInterstitialDisplayFailed".
    Log().Error(std::string(_log.Prefix) + _format.DisplayFailed + ": " + adUnitId);
    Log().Error(_log.Prefix + error.ToString());
    _isShowing = false;
    // Closed is not raised on this path, so listeners waiting for the end of a showing must handle
    // FailedToShow too.
    FailedToShow.Raise();
    FullScreenCallbacks::Failed(*this, _data, _errorData, error.Code, AdOpError::Display);
}

// Only notes that the reward was earned; listeners learn of it through the value of Closed in
// OnHidden.
void FullScreenAd::OnReceivedReward(const std::string& adUnitId, const MaxReward& reward) {
    Log().Debug(Said("ReceivedReward", adUnitId));
    Log().Debug(reward.ToString());
    _watched = true;
}

}  // namespace OrvendellGames::ZelvarModule::Services::Applovin

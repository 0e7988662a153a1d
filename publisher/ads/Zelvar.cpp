/*
 * Holds the ads module's shared state and brings the module up in steps. A service must be
 * registered before Initialize, which waits for remote configuration, then for the inventory, then
 * starts the service and handles its result on the main thread. After a success the facades are
 * initialized and the configured first loads are made. Later, a returning network reloads ads that
 * are missing, and the save event writes out the store that holds counters and show times. Each
 * start has a number, by which late steps of an earlier start are dropped.
 */
#include "publisher/ads/Zelvar.h"

#include <algorithm>
#include <utility>

#include "publisher/ads/AppOpenAd.h"
#include "publisher/ads/BannerAd.h"
#include "publisher/ads/InterstitialAd.h"
#include "publisher/ads/MrecAd.h"
#include "publisher/ads/RewardedVideoAd.h"
#include "publisher/ads/ZelvarFullscreenAdWrapper.h"
#include "publisher/framework/AdIdUtility.h"
#include "publisher/framework/DateTimeUtility.h"
#include "publisher/framework/GlobalEventsManager.h"
#include "publisher/framework/InternetConnectionManager.h"
#include "publisher/framework/LogManager.h"
#include "publisher/framework/MainThreadDispatcher.h"
#include "publisher/framework/ResetRegistry.h"
#include "publisher/framework/TypeName.h"
#include "publisher/inventory/Drumlet.h"
#include "publisher/remoteconfig/Solvane.h"
#include "publisher/framework/Prerequisite.h"

namespace OrvendellGames::ZelvarModule {
namespace {

using Tinkwell::FailureReason;
using Tinkwell::InitializationResult;
using Tinkwell::Managers::InternetConnectionManager;
using Tinkwell::Managers::Reachability;
using Tinkwell::Utilities::DateTimeUtility;

// What the static accessors share, kept outside the Zelvar instance so that a reset can drop it in
// one step.
struct ZelvarState {
    // Made in the order banner, interstitial, rewarded video, app open, medium rectangle.
    std::shared_ptr<BannerAd> Banner = std::make_shared<BannerAd>();
    std::shared_ptr<InterstitialAd> Interstitial = std::make_shared<InterstitialAd>();
    std::shared_ptr<RewardedVideoAd> RewardedVideo = std::make_shared<RewardedVideoAd>();
    std::shared_ptr<AppOpenAd> AppOpen = std::make_shared<AppOpenAd>();
    std::shared_ptr<MrecAd> Mrec = std::make_shared<MrecAd>();
    std::shared_ptr<IMediationService<>> Service;
    bool NoAds = false;
    // The value NoAds takes once the service is ready; until then NoAds stays false whatever is
    // set here.
    bool NoAdsOnReady = true;
    bool SaveSubscribed = false;
    std::shared_ptr<HollinModule::Hollin> Store;
    Engine::EventToken ReachabilitySubscription;
};

// Read by the adapter from its client's thread.
std::atomic<bool> isTesterDevice{false};

// Creates the state on first use and registers its clean-up once. The clean-up unsubscribes from
// reachability while the token still exists, then deletes the state and nulls the pointer, so the
// next call builds new facades with no service registered.
ZelvarState& S() {
    static ZelvarState* state = nullptr;
    static const bool registered = (Tinkwell::ResetRegistry::Add([] {
                                        if (state) InternetConnectionManager::NetworkReachabilityChanged.Remove(
                                                       state->ReachabilitySubscription);
                                        delete state;
                                        state = nullptr;
                                        isTesterDevice = false;
                                    }),
                                    true);
    (void)registered;
    if (!state) state = new ZelvarState();
    return *state;
}

Utilities::ILog& Log() { return Zelvar::Instance().Logger(); }

// Applied to a reference to a polymorphic class, typeid gives the object's own type, so the logs
// name the adapter and not the interface.
std::string ServiceName(const IMediationService<>& service) { return Utilities::TypeName::Of(typeid(service)); }

std::string TrueFalse(bool value) { return value ? "True" : "False"; }

}  // namespace

Zelvar::Zelvar() : _logger(Utilities::LogManager::GetLogger(std::string(kTypeName))) {}

// Callbacks capture this weak pointer and lock it when they run, so a pending wait does not keep
// the module alive.
std::weak_ptr<Zelvar> Zelvar::Self() const { return Tinkwell::detail::LazyInstance<Zelvar>::Weak(); }

// This reference and those of the other facades belong to the state, so fetch them again after a
// reset instead of keeping them.
BannerAd& Zelvar::Banner() { return *S().Banner; }
InterstitialAd& Zelvar::Interstitial() { return *S().Interstitial; }
RewardedVideoAd& Zelvar::RewardedVideo() { return *S().RewardedVideo; }
AppOpenAd& Zelvar::AppOpen() { return *S().AppOpen; }
MrecAd& Zelvar::Mrec() { return *S().Mrec; }

std::shared_ptr<IMediationService<>> Zelvar::Service() { return S().Service; }

// The first service registered is kept; null and later registrations leave it in place. The log
// names the service held.
void Zelvar::RegisterService(std::shared_ptr<IMediationService<>> service) {
    if (!service) return;
    if (!S().Service) S().Service = std::move(service);
    Log().Debug("Registering Service: " + ServiceName(*S().Service));
}

void Zelvar::OpenDebugMenu() {
    if (auto service = S().Service) service->OpenDebugMenu();
}

bool Zelvar::NoAds() { return S().NoAds; }
void Zelvar::SetNoAdsActive() { Log().Warn("SetNoAdsActive is ignored: the no-ads switch is set by the module itself."); }
// Takes effect when a service start succeeds, where OnServiceReady copies it into NoAds; setting
// it afterwards does not change the current switch.
void Zelvar::NoAdsOnReady(bool value) { S().NoAdsOnReady = value; }
bool Zelvar::NoAdsOnReady() { return S().NoAdsOnReady; }

bool Zelvar::IsTesterDevice() { return isTesterDevice.load(std::memory_order_acquire); }

// Opened on first use and then kept in the state, so the accessors below work on the same store
// until a reset.
HollinModule::Hollin& Zelvar::Store() {
    if (!S().Store) S().Store = HollinModule::Hollin::Prefs(kStoreId, {}, false);
    return *S().Store;
}

bool Zelvar::FirstSession() { return Store().Get<bool>(kFirstSessionKey, true); }
double Zelvar::CumulativeRevenue() { return Store().Get<double>(kCumulativeRevenueKey, 0.0); }
void Zelvar::CumulativeRevenue(double value) { Store().Set<double>(kCumulativeRevenueKey, value); }
int32_t Zelvar::BannerImpressionCount() { return Store().Get<int32_t>(kBannerImpressionCountKey, 0); }
void Zelvar::BannerImpressionCount(int32_t value) { Store().Set<int32_t>(kBannerImpressionCountKey, value); }
int32_t Zelvar::InterstitialImpressionCount() { return Store().Get<int32_t>(kInterstitialImpressionCountKey, 0); }
void Zelvar::InterstitialImpressionCount(int32_t value) {
    Store().Set<int32_t>(kInterstitialImpressionCountKey, value);
}
int32_t Zelvar::RewardedImpressionCount() { return Store().Get<int32_t>(kRewardedImpressionCountKey, 0); }
void Zelvar::RewardedImpressionCount(int32_t value) { Store().Set<int32_t>(kRewardedImpressionCountKey, value); }
// With nothing stored the answer is the current time, which imposes no wait of its own.
Engine::DateTime Zelvar::InterstitialAdNextShowTime() {
    return Store().Get<Engine::DateTime>(kInterstitialAdNextShowTimeKey, DateTimeUtility::UtcNow());
}
void Zelvar::InterstitialAdNextShowTime(Engine::DateTime value) {
    Store().Set<Engine::DateTime>(kInterstitialAdNextShowTimeKey, value);
}
Engine::DateTime Zelvar::AppOpenAdNextShowTime() {
    return Store().Get<Engine::DateTime>(kAppOpenAdNextShowTimeKey, DateTimeUtility::UtcNow());
}
void Zelvar::AppOpenAdNextShowTime(Engine::DateTime value) {
    Store().Set<Engine::DateTime>(kAppOpenAdNextShowTimeKey, value);
}

void Zelvar::InjectRegistrations() {
    if (auto config = Config()) SolvaneModule::Solvane::RegisterConfig(config);
}

void Zelvar::Initialize(SetResult setResult) {
    _setResult = std::move(setResult);
    // If Initialize runs again as start 2 while start 1 is still waiting, the callback that
    // captured 1 finds 2 in _start and does nothing.
    const uint64_t start = ++_start;
    if (!S().Service) {
        // Set before the result is reported, so that whoever receives the failure can already read
        // its reason.
        SetFailureReason(FailureReason::NoService);
        if (_setResult) _setResult(InitializationResult::FailedToInitialize);
        Logger().Error("There isn't any zelvar service registered. Please import a zelvar service");
        return;
    }
    std::weak_ptr<Zelvar> weak = Self();
    Tinkwell::AwaitPrerequisite(Logger(), kTypeName, SolvaneModule::Solvane::Instance(), [weak, start] {
        if (auto self = weak.lock(); self && self->_start == start) self->AfterRemoteConfiguration();
    });
}

// The second wait of the chain. Reading _start here gives the right number, because the caller has
// just compared it with its own.
void Zelvar::AfterRemoteConfiguration() {
    std::weak_ptr<Zelvar> weak = Self();
    const uint64_t start = _start;
    Tinkwell::AwaitPrerequisite(Logger(), kTypeName, DrumletModule::Drumlet::Instance(), [weak, start] {
        if (auto self = weak.lock(); self && self->_start == start) self->AfterInventory();
    });
}

void Zelvar::AfterInventory() {
    CheckTesterDevice();
    StartService();
    ZelvarFullscreenAdWrapper::Initialize();
}

void Zelvar::CheckTesterDevice() {
    // The flag is atomic and the log line is queued for the main thread, so neither depends on
    // which thread delivers the identifier.
    Tinkwell::Utilities::AdIdUtility::FetchAndDo([](const std::string& id) {
        std::string text;
        if (id.empty()) {
            text = "Ad ID is invalid.";
        } else {
            auto config = Config();
            const bool listed = config && std::find(config->TestDeviceIds.begin(), config->TestDeviceIds.end(), id) !=
                                              config->TestDeviceIds.end();
            // An unlisted identifier leaves the flag as it was; a reset is what clears it. The
            // release store pairs with the acquire load in IsTesterDevice.
            if (listed) isTesterDevice.store(true, std::memory_order_release);
            text = listed ? "Ad ID is in the testers list." : "Ad ID isn't in the testers list.";
        }
        Tinkwell::Utilities::MainThreadDispatcher::Enqueue([text] { Log().Debug(text); });
    });
}

// Needs a registered service, which it uses without a test: Initialize returns early when there is
// none, and only a reset clears it.
void Zelvar::StartService() {
    auto service = S().Service;
    Logger().Debug("Initializing Service: " + ServiceName(*service));
    std::weak_ptr<Zelvar> weak = Self();
    // Dropping the previous token first keeps a repeated start from handling each network change
    // twice.
    InternetConnectionManager::NetworkReachabilityChanged.Remove(S().ReachabilitySubscription);
    S().ReachabilitySubscription = InternetConnectionManager::NetworkReachabilityChanged.Add([weak](Reachability r) {
        if (auto self = weak.lock()) self->OnNetworkReachabilityChanged(r);
    });
    service->Initialize();
    const uint64_t start = _start;
    service->WhenReady([weak, start](InitializationResult result) {
        // The start number is compared inside the handler, not when the result arrives, so a
        // result is also dropped if a new start began while it was on its way to the main thread.
        auto handle = [weak, start, result] {
            if (auto self = weak.lock(); self && self->_start == start) self->OnServiceReady(result);
        };
        // The client may report from its own thread; module work stays on the main thread.
        Tinkwell::Utilities::MainThreadDispatcher::RunOnMainThread(std::move(handle));
    });
}

void Zelvar::OnServiceReady(InitializationResult result) {
    auto service = S().Service;
    // Any other result counts as success and is passed on unchanged.
    if (result == InitializationResult::FailedToInitialize) {
        Logger().Error(ServiceName(*service) + " Service initialization failed.");
        SetFailureReason(FailureReason::ThirdParty);
        if (_setResult) _setResult(InitializationResult::FailedToInitialize);
        return;
    }
    // Copied before the result is reported and the ads are set up, because the facades and the
    // automatic loads below depend on the switch.
    S().NoAds = S().NoAdsOnReady;
    Logger().DebugFormat("NoAds Status: {0}", TrueFalse(S().NoAds));
    // The flag lives in the shared state, so repeated successful starts still add a single
    // subscription to Save.
    if (!S().SaveSubscribed) {
        S().SaveSubscribed = true;
        std::weak_ptr<Zelvar> weak = Self();
        Tinkwell::Managers::GlobalEventsManager::Save.Subscribe([weak] {
            if (auto self = weak.lock()) self->SaveHollin();
        });
    }
    // Reported ahead of the facades' Initialize calls and of the automatic loads.
    if (_setResult) _setResult(result);

    Logger().Debug("Initializing ads...");
    // The facades subscribe before any load below, because a load can finish inside the call: the
    // simulated view ad raises FailedToLoad within Load when offline.
    Banner().Initialize();
    Interstitial().Initialize();
    RewardedVideo().Initialize();
    AppOpen().Initialize();
    Mrec().Initialize();

    auto config = Config();
    // With a cap of 0 or less no handler is added, so closing a rewarded video leaves the
    // interstitial's next show time alone.
    if (config && config->RewardedVideoInterstitialCap > 0) {
        std::weak_ptr<Zelvar> weak = Self();
        RewardedVideo().Closed.Add([weak](bool watched) {
            if (auto self = weak.lock()) self->HandleInterstitialRewardedCap(watched);
        });
    }
    if (!S().NoAds && config && config->AutoLoadBannerAfterInit) {
        Logger().Debug("AutoLoadBannerAfterInit is enabled. Loading banner automatically.");
        Banner().Load();
    }
    if (!S().NoAds && config && config->AutoLoadInterstitialAfterInit) {
        Logger().Debug("AutoLoadInterstitialAfterInit is enabled. Loading interstitial automatically.");
        Interstitial().Load();
    }
    if (!S().NoAds && config && config->AutoLoadAppOpenAfterInit) {
        Logger().Debug("AutoLoadAppOpenAfterInit is enabled. Loading app open automatically.");
        AppOpen().Load();
    }
    if (!S().NoAds && config && config->AutoLoadMrecAfterInit) Mrec().Load();
    // NoAds is not consulted here, unlike in the loads above, because the switch does not apply to
    // rewarded videos.
    if (config && config->AutoLoadRewardedVideoAfterInit) {
        Logger().Debug("AutoLoadRewardedVideoAfterInit is enabled. Loading rewarded video automatically.");
        RewardedVideo().Load();
    }
}

// Runs whether or not the reward was earned, and only ever moves the next show later. With a cap
// of 30 seconds and a close at 12:00:00, a next show time of 12:00:10 becomes 12:00:30, while one
// of 12:01:00 stays.
void Zelvar::HandleInterstitialRewardedCap(bool) {
    auto config = Config();
    if (!config) return;
    const Engine::DateTime capped = DateTimeUtility::UtcNow().AddSeconds(config->RewardedVideoInterstitialCap);
    if (capped > Interstitial().NextShowTime()) Interstitial().NextShowTime(capped);
}

void Zelvar::SaveHollin() {
    // The key reads as true until this line has run, so FirstSession turns false at the first save
    // event, not at the next launch.
    Store().Set<bool>(kFirstSessionKey, false);
    Store().Save();
}

void Zelvar::OnNetworkReachabilityChanged(Reachability reachability) {
    const bool online = reachability != Reachability::NotReachable;
    Logger().Debug(std::string("Game is ") + (online ? "ONLINE" : "OFFLINE"));
    auto service = S().Service;
    // Going offline is just logged. Before the service is ready nothing is loaded either, since
    // OnServiceReady makes the first loads.
    if (!online || !service || !service->Ready()) return;
    if (!S().NoAds && !Banner().IsLoaded()) {
        Logger().Debug("Reloading banner after being online");
        Banner().Load();
    }
    // An interstitial on screen is left alone even if it no longer counts as loaded; app open,
    // medium rectangle and rewarded video follow the same rule.
    if (!S().NoAds && !Interstitial().IsShowing() && !Interstitial().IsLoaded()) {
        Logger().Debug("Reloading interstitial after being online");
        Interstitial().Load();
    }
    if (!S().NoAds && !AppOpen().IsShowing() && !AppOpen().IsLoaded()) {
        Logger().Debug("Reloading app open after being online");
        AppOpen().Load();
    }
    if (!S().NoAds && !Mrec().IsShowing() && !Mrec().IsLoaded()) {
        Logger().Debug("Reloading mrec after being online");
        Mrec().Load();
    }
    // Reloaded even while NoAds is on, as in OnServiceReady.
    if (!RewardedVideo().IsShowing() && !RewardedVideo().IsLoaded()) {
        Logger().Debug("Reloading rewarded video after being online");
        RewardedVideo().Load();
    }
}

}  // namespace OrvendellGames::ZelvarModule

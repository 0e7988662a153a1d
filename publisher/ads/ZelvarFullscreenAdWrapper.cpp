/*
 * Answers a request for a rewarded video with either a rewarded video or an interstitial, chosen
 * by what is loaded, which has the higher eCPM and how many interstitials have stood in so far.
 * The facades' AdDataObtained events fill two maps of eCPM by ad, their Shown events remove used
 * ads, and ShowFullscreenAd compares the two maxima. When an interstitial stands in, the caller's
 * callbacks wait in the shared state until it closes, fails to show or is declined. Until
 * Initialize has run with the wrapper enabled, requests pass straight to the rewarded video.
 */
#include "publisher/ads/ZelvarFullscreenAdWrapper.h"

#include <algorithm>
#include <map>
#include <utility>

#include "engine/text/DateFormat.h"
#include "publisher/ads/InterstitialAd.h"
#include "publisher/ads/RewardedVideoAd.h"
#include "publisher/ads/Zelvar.h"
#include "publisher/analytics/IFirebaseAnalyticsService.h"
#include "publisher/analytics/Quintrel.h"
#include "publisher/framework/CompositeFormat.h"
#include "publisher/framework/LogManager.h"
#include "publisher/framework/ResetRegistry.h"

namespace OrvendellGames::ZelvarModule {
namespace {

struct WrapperState {
    bool Initialized = false;
    bool Subscribed = false;
    // True while a request served by an interstitial waits for its end; Pending returns it.
    bool InterForRewardedShown = false;
    // Interstitials requested in place of a rewarded video since the wrapper last picked a
    // rewarded one.
    int64_t InterstitialForRewardedCount = 0;
    // eCPM by ad UID, for ads whose data has arrived and which have not been reported as shown.
    std::map<std::string, double> InterstitialDict;
    std::map<std::string, double> RewardedVideoDict;
    AdCallback SuccessCallback;
    AdCallback FailureCallback;
};

// The state is made on first use and again after a reset, so a reference from S() must not be kept
// across a reset.
WrapperState& S() {
    static WrapperState* state = nullptr;
    // The static initializer registers the reset function only once. That function works on the
    // static pointer, not on one particular state, so it fits a state made later as well.
    static const bool registered = (Tinkwell::ResetRegistry::Add([] {
                                        delete state;
                                        state = nullptr;
                                    }),
                                    true);
    (void)registered;
    if (!state) state = new WrapperState();
    return *state;
}

Utilities::ILog& Log() {
    static const auto logger = Utilities::LogManager::GetLogger(ZelvarFullscreenAdWrapper::kLoggerName);
    return *logger;
}

std::string TrueFalse(bool value) { return value ? "True" : "False"; }

// The largest eCPM, 0 when there is none above 0.
double Max(const std::map<std::string, double>& dict) {
    double max = 0;
    for (const auto& [uid, ecpm] : dict) max = std::max(max, ecpm);
    return max;
}

// Empties the pending request and hands its pair over, so a callback that makes a new request
// keeps its own pair.
std::pair<AdCallback, AdCallback> TakePending() {
    WrapperState& s = S();
    std::pair<AdCallback, AdCallback> pair{std::move(s.SuccessCallback), std::move(s.FailureCallback)};
    // The move alone need not leave the members empty, so both are cleared explicitly.
    s.SuccessCallback = nullptr;
    s.FailureCallback = nullptr;
    s.InterForRewardedShown = false;
    return pair;
}

void SendRepurpose(double interMax, double rewardedMax, bool rewardedLoaded) {
    auto firebase = QuintrelModule::Quintrel::Service<QuintrelModule::IFirebaseAnalyticsService>();
    // Without the Firebase service the event is dropped; the interstitial is still requested.
    if (!firebase) return;
    Utilities::AnalyticsParameters parameters;
    parameters["request_format"] = "rewarded_video";
    parameters["displayed_format"] = "interstitial";
    parameters["ecpm_interstitial"] = interMax;
    parameters["ecpm_rewardedVideo"] = rewardedMax;
    parameters["rewarded_video_loaded"] = TrueFalse(rewardedLoaded);
    firebase->SendCustom(ZelvarFullscreenAdWrapper::kRepurposeEvent, parameters);
}

}  // namespace

bool ZelvarFullscreenAdWrapper::Initialized() { return S().Initialized; }
int64_t ZelvarFullscreenAdWrapper::InterstitialForRewardedCount() { return S().InterstitialForRewardedCount; }
bool ZelvarFullscreenAdWrapper::Pending() { return S().InterForRewardedShown; }

void ZelvarFullscreenAdWrapper::Initialize() {
    auto config = Zelvar::Config();
    if (!config || !config->FullscreenAdWrapperEnabled) {
        Log().Info("Not initializing ZelvarFullscreenAdWrapper because it is disabled in the config. Requests will "
                   "fallback to rewarded video...");
        return;
    }
    WrapperState& s = S();
    s.Initialized = true;
    // eCPM figures gathered before a repeated start are dropped, while the interstitial count is
    // kept.
    s.InterstitialDict.clear();
    s.RewardedVideoDict.clear();
    // A second start must not answer each event twice.
    if (s.Subscribed) return;
    s.Subscribed = true;
    InterstitialAd& inter = Zelvar::Interstitial();
    RewardedVideoAd& rewarded = Zelvar::RewardedVideo();
    inter.Shown.Add(&OnInterstitialShown);
    rewarded.Shown.Add(&OnRewardedVideoShown);
    inter.Closed.Add(&OnInterstitialClosed);
    inter.FailedToShow.Add(&OnInterstitialFailedToShow);
    inter.AdDataObtained.Add(&OnInterstitialAdDataObtained);
    rewarded.AdDataObtained.Add(&OnRewardedVideoAdDataObtained);
}

void ZelvarFullscreenAdWrapper::ShowFullscreenAd(AdCallback success, AdCallback fail,
                                                 const std::optional<std::string>& adTag) {
    WrapperState& s = S();
    if (!s.Initialized) {
        Log().Error("Attempted to use ApplovinFullscreenAd ad when not initialized. Falling back to rewarded video.");
        Zelvar::RewardedVideo().Show(std::move(success), std::move(fail), adTag);
        return;
    }
    const double interMax = Max(s.InterstitialDict);
    const double rewardedMax = Max(s.RewardedVideoDict);
    const bool interLoaded = Zelvar::Interstitial().IsLoaded();
    const bool rewardedLoaded = Zelvar::RewardedVideo().IsLoaded();
    // A tie goes to the rewarded video, including 0 against 0 when no ad data has arrived.
    const bool rewardedHigher = rewardedMax >= interMax;
    auto config = Zelvar::Config();
    // Without a config the count never forces a rewarded video.
    const bool countExceeded =
        config && s.InterstitialForRewardedCount >= config->FullscreenAdWrapperIntersBeforeForcedRewarded;

    const char* decision = "  Decision: Pick Interstitial.";
    bool pickRewarded = false;
    // Take an interstitial maximum of 12, a rewarded one of 8, both formats loaded each time and a
    // limit of 2. The first two requests pick the interstitial and raise the count to 1 and then
    // 2; the third finds 2 >= 2, picks the rewarded video and sets the count back to 0. If no
    // rewarded video is loaded, the interstitial is requested even when it is not loaded either.
    if (rewardedLoaded && (rewardedHigher || countExceeded)) {
        decision = "  Decision: Pick Rewarded because it has higher revenue or Interstitial for Rewarded count exceeded.";
        pickRewarded = true;
    } else if (rewardedLoaded && !interLoaded) {
        decision = "  Decision: Pick Rewarded because Interstitial is not loaded.";
        pickRewarded = true;
    }
    LogRequestContextAndDecision(rewardedLoaded, interLoaded, rewardedHigher, countExceeded, decision);

    if (pickRewarded) {
        s.InterstitialForRewardedCount = 0;
        Zelvar::RewardedVideo().Show(std::move(success), std::move(fail), adTag);
        return;
    }
    // The request is recorded before Request is called, because the close and failure handlers
    // ignore events while the flag is off.
    s.SuccessCallback = std::move(success);
    s.FailureCallback = std::move(fail);
    s.InterForRewardedShown = true;
    // Counted before the outcome is known, so a declined request counts too.
    ++s.InterstitialForRewardedCount;
    SendRepurpose(interMax, rewardedMax, rewardedLoaded);
    // A guard that declines (disabled, already showing) raises no event that would end the request.
    if (!Zelvar::Interstitial().Request(adTag)) {
        // Taking the pair also clears the pending flag, so a later interstitial event does not
        // answer this request again.
        const auto [onSuccess, onFailure] = TakePending();
        onFailure();
    }
}

void ZelvarFullscreenAdWrapper::LogAdInfo(const AdDTO& ad) {
    Log().Debug("Ad Data - " + ad.UID + ":\n  Creative ID: " + ad.CreativeId +
                "\n  Ecpm: " + Utilities::CompositeFormat::Number(ad.Ecpm()) +
                "\n  Start Loading Time: " + Engine::DateFormat::Format(ad.StartLoadingTime, "G") +
                "\n  End Loading Time: " + Engine::DateFormat::Format(ad.EndLoadingTime, "G") +
                "\n  Ad Format: " + ad.Format);
}

void ZelvarFullscreenAdWrapper::LogRequestContextAndDecision(bool rewardedLoaded, bool interLoaded,
                                                             bool rewardedHigher, bool countExceeded,
                                                             const char* decision) {
    Log().Debug("Request Context:\n  Rewarded Video Loaded: " + TrueFalse(rewardedLoaded) +
                "\n  Interstitial Loaded: " + TrueFalse(interLoaded) +
                "\n  Rewarded Revenue Higher: " + TrueFalse(rewardedHigher) +
                "\n  Interstitial For Rewarded Count Exceeded: " + TrueFalse(countExceeded) + "\n" + decision);
}

void ZelvarFullscreenAdWrapper::OnInterstitialShown(AdDTO::Ptr ad) {
    if (!ad) return;
    Log().Debug("Interstitial " + ad->UID + " was shown by Zelvar. Removing from dictionary.");
    // Keeps the used ad out of the next comparison; erasing an unknown UID does nothing. A pending
    // request stays open here, since showing is not yet its end.
    S().InterstitialDict.erase(ad->UID);
}

void ZelvarFullscreenAdWrapper::OnRewardedVideoShown(AdDTO::Ptr ad) {
    if (!ad) return;
    Log().Debug("Rewarded Video " + ad->UID + " was shown by Zelvar. Removing from dictionary.");
    S().RewardedVideoDict.erase(ad->UID);
}

void ZelvarFullscreenAdWrapper::OnInterstitialClosed(bool) {
    // The handler hears the facade's closes whether or not the wrapper asked for the ad; with
    // nothing pending there is no caller to answer.
    if (!S().InterForRewardedShown) return;
    const auto [onSuccess, onFailure] = TakePending();
    onSuccess();
}

void ZelvarFullscreenAdWrapper::OnInterstitialFailedToShow() {
    if (!S().InterForRewardedShown) return;
    const auto [onSuccess, onFailure] = TakePending();
    onFailure();
}

void ZelvarFullscreenAdWrapper::OnInterstitialAdDataObtained(AdDTO::Ptr ad) {
    if (!ad) return;
    LogAdInfo(*ad);
    // New data for the same UID replaces the earlier figure.
    S().InterstitialDict[ad->UID] = ad->Ecpm();
}

void ZelvarFullscreenAdWrapper::OnRewardedVideoAdDataObtained(AdDTO::Ptr ad) {
    if (!ad) return;
    LogAdInfo(*ad);
    S().RewardedVideoDict[ad->UID] = ad->Ecpm();
}

}  // namespace OrvendellGames::ZelvarModule

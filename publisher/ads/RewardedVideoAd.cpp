#include "publisher/ads/RewardedVideoAd.h"

#include "publisher/ads/AdEventForwarding.h"
#include "publisher/ads/BannerAd.h"
#include "publisher/ads/Zelvar.h"
#include "publisher/ads/ZelvarUtility.h"

namespace OrvendellGames::ZelvarModule {
namespace {

Utilities::ILog& Log() { return Zelvar::Instance().Logger(); }

}  // namespace

const AdRevenueProfile RewardedVideoAd::kRevenue{
    AdFormat::RewardedVideo, &ZelvarConfig::RewardedVideoEcpmEventThresholds,
    &ZelvarConfig::RewardedVideoCumulativeRevenueEventThresholds, &ZelvarConfig::CustomRewardedVideoRevenueEventsToFirebase,
    [] { Zelvar::RewardedImpressionCount(Zelvar::RewardedImpressionCount() + 1); }};

std::shared_ptr<IAdFullScreen> RewardedVideoAd::Ad() const {
    auto service = Zelvar::Service();
    return service ? service->RewardedVideo() : nullptr;
}

bool RewardedVideoAd::Enabled() const {
    if (!Zelvar::Instance().Ready()) return false;
    auto ad = Ad();
    return ad && ad->Enabled();
}

void RewardedVideoAd::Initialize() {
    if (!Enabled()) {
        Log().Info(std::string(kFormatName) + " is disabled");
        return;
    }
    AdEventForwarding::FullScreen(*Ad(), weak_from_this());
}

void RewardedVideoAd::Load() {
    if (!Enabled()) {
        Log().Info(std::string(kFormatName) + " is disabled");
        return;
    }
    if (IsLoaded()) {
        Log().Info(std::string(kFormatName) + " is already loaded");
        return;
    }
    Ad()->Load();
}

void RewardedVideoAd::Show(AdCallback onSuccessCallback, AdCallback onFailCallback, const std::optional<std::string>& adTag) {
    _onWatched = std::move(onSuccessCallback);
    _onAborted = std::move(onFailCallback);
    if (auto ad = Ad()) ad->Show(adTag);
}

void RewardedVideoAd::HandleLoaded() {
    Loaded.Raise();
    _retry.Attempt(0);
}

void RewardedVideoAd::HandleFailedToLoad() {
    FailedToLoad.Raise();
    std::weak_ptr<RewardedVideoAd> weak = weak_from_this();
    _retry.OnFailedToLoad(Log(), weak, [weak] {
        if (auto self = weak.lock()) self->Load();
    });
}

void RewardedVideoAd::HandleShown(AdDTO::Ptr record) {
    Shown.Raise(record);
    BannerAd& banner = Zelvar::Banner();
    _willHideBannerOnShown = banner.IsShowing();
    if (_willHideBannerOnShown) banner.Hide();
    ZelvarUtility::SendAdAction(AdAction::Shown, record);
}

void RewardedVideoAd::HandleFailedToShow() {
    // The pair is taken before it runs: a callback that calls Show again keeps its new pair.
    const auto [onWatched, onAborted] = TakeCallbacks();
    onAborted();
    FailedToShow.Raise();
    LoadAfterClose();
}

void RewardedVideoAd::HandleClosed(bool watched) {
    const auto [onWatched, onAborted] = TakeCallbacks();
    if (watched)
        onWatched();
    else
        onAborted();
    if (_willHideBannerOnShown) Zelvar::Banner().Show(std::nullopt);
    Closed.Raise(watched);
    ZelvarUtility::SendAdAction(AdAction::Watched, Data());
    LoadAfterClose();
}

void RewardedVideoAd::HandleAdDataObtained(AdDTO::Ptr record) {
    ZelvarUtility::SendAdData(record);
    AdDataObtained.Raise(record);
}

void RewardedVideoAd::HandleErrorDataObtained(AdDTO::Ptr record, AdErrorDTO::Ptr error) {
    ErrorDataObtained.Raise(record, error);
    ZelvarUtility::SendAdErrorData(record, error);
}

void RewardedVideoAd::HandleRevenueDataObtained(AdDTO::Ptr record, AdRevenueDTO::Ptr revenue) {
    RevenueDataObtained.Raise(record, revenue);
    kRevenue.Report(record, revenue);
}

std::pair<AdCallback, AdCallback> RewardedVideoAd::TakeCallbacks() {
    std::pair<AdCallback, AdCallback> pair{std::move(_onWatched), std::move(_onAborted)};
    _onWatched = nullptr;
    _onAborted = nullptr;
    return pair;
}

void RewardedVideoAd::LoadAfterClose() {
    auto config = Zelvar::Config();
    if (!config || !config->AutoLoadRewardedVideoAfterClose) return;
    Log().Debug("AutoLoadRewardedVideoAfterClose is enabled. Loading rewarded video automatically.");
    Load();
}

}  // namespace OrvendellGames::ZelvarModule

#include "publisher/ads/RewardedVideoAd.h"

#include "publisher/ads/BannerAd.h"
#include "publisher/ads/Zelvar.h"
#include "publisher/ads/ZelvarUtility.h"

namespace OrvendellGames::ZelvarModule {
namespace {

Utilities::ILog& Log() { return Zelvar::Instance().Logger(); }

}  // namespace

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
    auto ad = Ad();
    std::weak_ptr<RewardedVideoAd> weak = weak_from_this();
    ad->Loaded.Add([weak] {
        if (auto self = weak.lock()) self->HandleLoaded();
    });
    ad->FailedToLoad.Add([weak] {
        if (auto self = weak.lock()) self->HandleFailedToLoad();
    });
    ad->Shown.Add([weak](AdDTO::Ptr record) {
        if (auto self = weak.lock()) self->HandleShown(std::move(record));
    });
    ad->FailedToShow.Add([weak] {
        if (auto self = weak.lock()) self->HandleFailedToShow();
    });
    ad->Clicked.Add([weak] {
        if (auto self = weak.lock()) self->Clicked.Raise();
    });
    ad->Closed.Add([weak](bool watched) {
        if (auto self = weak.lock()) self->HandleClosed(watched);
    });
    ad->LoadedStatusChanged.Add([weak] {
        if (auto self = weak.lock()) self->LoadedStatusChanged.Raise();
    });
    ad->AdDataObtained.Add([weak](AdDTO::Ptr record) {
        if (auto self = weak.lock()) self->HandleAdDataObtained(std::move(record));
    });
    ad->ErrorDataObtained.Add([weak](AdDTO::Ptr record, AdErrorDTO::Ptr error) {
        if (auto self = weak.lock()) self->HandleErrorDataObtained(std::move(record), std::move(error));
    });
    ad->RevenueDataObtained.Add([weak](AdDTO::Ptr record, AdRevenueDTO::Ptr revenue) {
        if (auto self = weak.lock()) self->HandleRevenueDataObtained(std::move(record), std::move(revenue));
    });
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
    Zelvar::RewardedImpressionCount(Zelvar::RewardedImpressionCount() + 1);
    auto config = Zelvar::Config();
    if (!config) return;
    ZelvarUtility::ProcessAndSendRevenueData(AdFormat::RewardedVideo, record, revenue,
                                             config->RewardedVideoEcpmEventThresholds,
                                             config->RewardedVideoCumulativeRevenueEventThresholds,
                                             config->CustomRewardedVideoRevenueEventsToFirebase);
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

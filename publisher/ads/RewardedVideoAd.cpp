/*
 * Carries one rewarded show from request to close. Show stores a callback pair and asks the
 * service's ad; the handlers for failure and close take that pair, run the matching callback,
 * raise the facade's own event and load the next video if the config asks for it. The flag set in
 * HandleShown tells HandleClosed whether to bring the banner back.
 */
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

void RewardedVideoAd::Initialize() {
    if (!Guard()) return;
    AdEventForwarding::FullScreen(*Ad(), WeakOf(*this));
}

void RewardedVideoAd::Show(AdCallback onSuccessCallback, AdCallback onFailCallback, const std::optional<std::string>& adTag) {
    _onWatched = std::move(onSuccessCallback);
    _onAborted = std::move(onFailCallback);
    if (auto ad = Ad()) ad->Show(adTag);
}

void RewardedVideoAd::HandleShown(AdDTO::Ptr record) {
    Shown.Raise(record);
    BannerAd& banner = Zelvar::Banner();
    // Recorded before hiding, because afterwards IsShowing could no longer tell whether the banner
    // had been up.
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
    // By now the callback has run, and the banner is asked to return before Closed is raised, so
    // subscribers to Closed come after both.
    if (_willHideBannerOnShown) Zelvar::Banner().Show(std::nullopt);
    Closed.Raise(watched);
    ZelvarUtility::SendAdAction(AdAction::Watched, Data());
    LoadAfterClose();
}

std::pair<AdCallback, AdCallback> RewardedVideoAd::TakeCallbacks() {
    std::pair<AdCallback, AdCallback> pair{std::move(_onWatched), std::move(_onAborted)};
    // Cleared explicitly, since a moved-from object need not be empty, while OnWatched and
    // OnAborted promise an empty pair when no show is pending.
    _onWatched = nullptr;
    _onAborted = nullptr;
    return pair;
}

// Shared by the close and failed-show paths; a missing config counts as the setting being off.
void RewardedVideoAd::LoadAfterClose() {
    auto config = Zelvar::Config();
    if (!config || !config->AutoLoadRewardedVideoAfterClose) return;
    Log().Debug("AutoLoadRewardedVideoAfterClose is enabled. Loading rewarded video automatically.");
    Load();
}

}  // namespace OrvendellGames::ZelvarModule

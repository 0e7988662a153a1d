#pragma once
// The game's way to a rewarded video (Zelvar::RewardedVideo()). It keeps no ad of its own: state
// lives in the registered service's rewarded ad. It guards calls, forwards them, re-raises the
// ad's events, reports ad events and revenue, counts paid impressions, retries failed loads,
// hides a showing banner while the video is up, and calls the callback pair given with the last
// Show. The no-ads switch does not apply to it. Main thread.
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "publisher/ads/AdCallback.h"
#include "publisher/ads/AdFacade.h"
#include "publisher/ads/AdRevenueProfile.h"

namespace OrvendellGames::ZelvarModule {

class RewardedVideoAd : public AdFacade<IAdFullScreen> {
public:
    static constexpr const char* kFormatName = "Rewarded Video";
    static constexpr const char* kRetryName = "RewardedVideoAd";
    static const AdRevenueProfile kRevenue;

    RewardedVideoAd() : AdFacade(kFormatName, kRetryName, kRevenue, false) {}

    // Once, by the module when its service is ready: subscribes to the service ad's events.
    void Initialize() override;
    // Keeps the pair (replacing any earlier one, also with none) and asks the service ad to show,
    // without a readiness test. With no service only the pair is kept.
    void Show(AdCallback onSuccessCallback, AdCallback onFailCallback, const std::optional<std::string>& adTag);
    void Show(const std::optional<std::string>& adTag) override { Show(nullptr, nullptr, adTag); }

    // The pair of the pending show (empty when none).
    const AdCallback& OnWatched() const { return _onWatched; }
    const AdCallback& OnAborted() const { return _onAborted; }

protected:
    std::shared_ptr<IAdFullScreen> Ad() const override;

private:
    friend class AdEventForwarding;

    void HandleShown(AdDTO::Ptr record);
    void HandleFailedToShow();
    void HandleClosed(bool watched);
    // Empties the pair and hands it over.
    std::pair<AdCallback, AdCallback> TakeCallbacks();
    void LoadAfterClose();

    bool _willHideBannerOnShown = false;
    AdCallback _onWatched;
    AdCallback _onAborted;
};

}  // namespace OrvendellGames::ZelvarModule

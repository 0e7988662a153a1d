#pragma once
// Serves a request for a rewarded video with the rewarded video or, when an interstitial earns more
// or the rewarded video is not loaded, with an interstitial, reporting each substitution as
// "ad_format_repurpose". It keeps the eCPM of every interstitial and rewarded video the service
// has loaded and not yet shown, and forces the rewarded video after the configured number of
// substitutions in a row. Everything is static. Main thread.
#include <cstdint>
#include <optional>
#include <string>

#include "publisher/ads/AdCallback.h"
#include "publisher/ads/AdDTO.h"

namespace OrvendellGames::ZelvarModule {

class ZelvarFullscreenAdWrapper {
public:
    static constexpr const char* kLoggerName = "Zelvar-FullscreenAdWrapper";
    static constexpr const char* kRepurposeEvent = "ad_format_repurpose";

    ZelvarFullscreenAdWrapper() = delete;

    // By the module during its start. Disabled by the configuration: stays uninitialized and every
    // request goes to the rewarded video. Subscribes to the facades once per process.
    static void Initialize();
    // Either callback may be empty; the tag goes to the chosen facade.
    static void ShowFullscreenAd(AdCallback success, AdCallback fail, const std::optional<std::string>& adTag);

    static bool Initialized();
    // Interstitials chosen for rewarded requests since the rewarded video was last chosen.
    static int64_t InterstitialForRewardedCount();
    // A substituted request waits for the interstitial's close or failed show.
    static bool Pending();

private:
    static void LogAdInfo(const AdDTO& ad);
    static void LogRequestContextAndDecision(bool rewardedLoaded, bool interLoaded, bool rewardedHigher,
                                             bool countExceeded, const char* decision);
    static void OnInterstitialShown(AdDTO::Ptr ad);
    static void OnRewardedVideoShown(AdDTO::Ptr ad);
    static void OnInterstitialClosed(bool watched);
    static void OnInterstitialFailedToShow();
    static void OnInterstitialAdDataObtained(AdDTO::Ptr ad);
    static void OnRewardedVideoAdDataObtained(AdDTO::Ptr ad);
};

}  // namespace OrvendellGames::ZelvarModule

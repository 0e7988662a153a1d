/*
 * Describes the interstitial to the shared capped facade as data: texts, flags and pointers to
 * ZelvarConfig members that are applied to a config when a setting is needed. Its own code just
 * finds the service's ad and adds one to the stored impression count.
 */
#include "publisher/ads/InterstitialAd.h"

#include "publisher/ads/Zelvar.h"

namespace OrvendellGames::ZelvarModule {

const CapProfile InterstitialAd::kProfile{
    .FormatName = "Interstitial",
    .RetryName = "InterstitialAd",
    .NextShowTimeKey = Zelvar::kInterstitialAdNextShowTimeKey,
    .CappedMessage = "Won't show interstitial. Wait {0} seconds...",
    .CappedIsError = false,
    .ReloadMessage = "AutoLoadInterstitialAfterClose is enabled. Loading interstitial automatically.",
    .RefusesWhileCapped = true,
    .HandsOverBanner = true,
    .FirstShowCap = &ZelvarConfig::FirstInterstitialShowCap,
    .ShowCap = &ZelvarConfig::InterstitialShowCap,
    .AutoLoadAfterClose = &ZelvarConfig::AutoLoadInterstitialAfterClose,
    .Revenue = {AdFormat::Interstitial, &ZelvarConfig::InterstitialEcpmEventThresholds,
                &ZelvarConfig::InterstitialCumulativeRevenueEventThresholds,
                &ZelvarConfig::CustomInterstitialRevenueEventsToFirebase,
                [] { Zelvar::InterstitialImpressionCount(Zelvar::InterstitialImpressionCount() + 1); }},
};

// Asks the service anew on each call and caches nothing, so the result is null until a service is
// registered.
std::shared_ptr<IAdFullScreen> InterstitialAd::Ad() const {
    auto service = Zelvar::Service();
    return service ? service->Interstitial() : nullptr;
}

}  // namespace OrvendellGames::ZelvarModule

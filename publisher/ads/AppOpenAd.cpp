/*
 * Supplies the data that makes the shared capped facade an app-open one, and finds the service's
 * app-open ad by a cast at each use.
 */
#include "publisher/ads/AppOpenAd.h"

#include "publisher/ads/Zelvar.h"

namespace OrvendellGames::ZelvarModule {

// Designated initializers must follow the declaration order of CapProfile. With RefusesWhileCapped
// false, Request goes ahead even with 20 seconds left; the capped message then appears only if
// that show fails.
const CapProfile AppOpenAd::kProfile{
    .FormatName = "App open",
    .RetryName = "AppOpenAd",
    .NextShowTimeKey = Zelvar::kAppOpenAdNextShowTimeKey,
    .CappedMessage = "Can't show open ads. Wait {0} seconds...",
    .CappedIsError = true,
    .ReloadMessage = "AutoLoadAppOpenAfterClose is enabled. Loading open ads automatically.",
    .RefusesWhileCapped = false,
    .HandsOverBanner = false,
    .FirstShowCap = &ZelvarConfig::FirstAppOpenShowCap,
    .ShowCap = &ZelvarConfig::AppOpenShowCap,
    .AutoLoadAfterClose = &ZelvarConfig::AutoLoadAppOpenAfterClose,
    .Revenue = {AdFormat::AppOpen, &ZelvarConfig::AppOpenEcpmEventThresholds,
                &ZelvarConfig::AppOpenCumulativeRevenueEventThresholds,
                &ZelvarConfig::CustomAppOpenRevenueEventsToFirebase, nullptr},
};

std::shared_ptr<IAdFullScreen> AppOpenAd::Ad() const {
    // The cast gives null both without a service and for a service lacking the interface.
    auto handler = std::dynamic_pointer_cast<IAppOpenAdHandler>(Zelvar::Service());
    return handler ? handler->AppOpen() : nullptr;
}

}  // namespace OrvendellGames::ZelvarModule

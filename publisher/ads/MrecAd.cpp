/*
 * Describes the medium rectangle to the shared view facade; the null entries stand for no
 * automatic show and no impression counter.
 */
#include "publisher/ads/MrecAd.h"

#include "publisher/ads/Zelvar.h"

namespace OrvendellGames::ZelvarModule {

const PartialScreenProfile MrecAd::kProfile{
    .FormatName = kFormatName,
    .RetryName = kRetryName,
    .AutoShowAfterLoad = nullptr,
    .Revenue = {AdFormat::Mrec, &ZelvarConfig::MrecEcpmEventThresholds,
                &ZelvarConfig::MrecCumulativeRevenueEventThresholds,
                &ZelvarConfig::CustomMrecRevenueEventsToFirebase, nullptr},
};

// The cast gives null both without a service and for one that does not implement IMrecAdHandler,
// so one test covers both.
std::shared_ptr<IAdPartialScreen> MrecAd::Ad() const {
    auto handler = std::dynamic_pointer_cast<IMrecAdHandler>(Zelvar::Service());
    return handler ? handler->Mrec() : nullptr;
}

}  // namespace OrvendellGames::ZelvarModule

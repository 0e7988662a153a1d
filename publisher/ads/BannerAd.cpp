#include "publisher/ads/BannerAd.h"

#include "publisher/ads/Zelvar.h"

namespace OrvendellGames::ZelvarModule {

const PartialScreenProfile BannerAd::kProfile{
    .FormatName = kFormatName,
    .RetryName = kRetryName,
    .AutoShowAfterLoad = &ZelvarConfig::AutoShowBannerAfterLoad,
    .Revenue = {AdFormat::Banner, &ZelvarConfig::BannerEcpmEventThresholds,
                &ZelvarConfig::BannerCumulativeRevenueEventThresholds,
                &ZelvarConfig::CustomBannerRevenueEventsToFirebase,
                [] { Zelvar::BannerImpressionCount(Zelvar::BannerImpressionCount() + 1); }},
};

std::shared_ptr<IAdPartialScreen> BannerAd::Ad() const {
    auto service = Zelvar::Service();
    return service ? service->Banner() : nullptr;
}

}  // namespace OrvendellGames::ZelvarModule

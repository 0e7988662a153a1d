#pragma once
// The banner facade (Zelvar::Banner()): shows itself whenever it has loaded (AutoShowBannerAfterLoad)
// and counts paid impressions; disabled while the no-ads switch is on. The full-screen facades
// hide it while they are up and show it again afterwards. Main thread.
#include <memory>

#include "publisher/ads/PartialScreenAdFacade.h"

namespace OrvendellGames::ZelvarModule {

class BannerAd : public PartialScreenAdFacade {
public:
    static constexpr const char* kFormatName = "Banner";
    static constexpr const char* kRetryName = "BannerAd";
    static const PartialScreenProfile kProfile;

    BannerAd() : PartialScreenAdFacade(kProfile) {}

protected:
    std::shared_ptr<IAdPartialScreen> Ad() const override;
};

}  // namespace OrvendellGames::ZelvarModule

#pragma once
// The medium-rectangle facade (Zelvar::Mrec()) over the service's medium rectangle, which a service
// offers by also implementing IMrecAdHandler. It never shows itself and counts no impressions;
// disabled while the no-ads switch is on. Main thread.
#include <memory>

#include "publisher/ads/PartialScreenAdFacade.h"

namespace OrvendellGames::ZelvarModule {

class MrecAd : public PartialScreenAdFacade {
public:
    static constexpr const char* kFormatName = "Mrec";
    static constexpr const char* kRetryName = "MrecAd";
    static const PartialScreenProfile kProfile;

    MrecAd() : PartialScreenAdFacade(kProfile) {}

protected:
    // None when the service offers no medium rectangle.
    std::shared_ptr<IAdPartialScreen> Ad() const override;
};

}  // namespace OrvendellGames::ZelvarModule

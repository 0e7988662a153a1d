#pragma once
// The mediation back end's analytics: AdMob mediation revenue.
#include <string>

#include "publisher/analytics/IAnalyticsService.h"

namespace OrvendellGames::QuintrelModule {

class IAdmostAnalyticsService : public IAnalyticsService {
public:
    virtual void TrackAdmobRevenue(const std::string& adFormat, double revenue, const std::string& placementId,
                                   const std::string& adUnitId) = 0;
};

}  // namespace OrvendellGames::QuintrelModule

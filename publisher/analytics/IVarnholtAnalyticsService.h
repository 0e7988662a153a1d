#pragma once
// A back end of this system without an implementation: the standard events only (its placeholder
// answers them).
#include "publisher/analytics/IAnalyticsService.h"
#include "publisher/analytics/IStandardAnalyticsEvents.h"

namespace OrvendellGames::QuintrelModule {

class IVarnholtAnalyticsService : public IAnalyticsService, public IStandardAnalyticsEvents {};

}  // namespace OrvendellGames::QuintrelModule

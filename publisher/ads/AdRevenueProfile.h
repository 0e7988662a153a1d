#pragma once
// What a facade passes on with each paid impression: its format, its settings lists and, for the
// formats that count their impressions, the counter.
#include <cstdint>
#include <string>
#include <vector>

#include "publisher/ads/AdDTO.h"
#include "publisher/ads/AdFormat.h"
#include "publisher/ads/AdRevenueDTO.h"
#include "publisher/ads/ZelvarConfig.h"

namespace OrvendellGames::ZelvarModule {

struct AdRevenueProfile {
    AdFormat Format;
    std::vector<int32_t> ZelvarConfig::*EcpmThresholds;
    std::vector<int32_t> ZelvarConfig::*CumulativeRevenueThresholds;
    std::vector<std::string> ZelvarConfig::*CustomRevenueEvents;
    void (*CountImpression)();  // none for a format without a counter

    // Counts the impression, then runs the revenue pipeline with the format's lists (nothing more
    // without a configuration).
    void Report(const AdDTO::Ptr& record, const AdRevenueDTO::Ptr& revenue) const;
};

}  // namespace OrvendellGames::ZelvarModule

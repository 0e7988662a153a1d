/*
 * Turns one paid impression into a counter step and a revenue report, taking the format's lists
 * out of the configuration through member pointers.
 */
#include "publisher/ads/AdRevenueProfile.h"

#include "publisher/ads/Zelvar.h"
#include "publisher/ads/ZelvarUtility.h"

namespace OrvendellGames::ZelvarModule {

void AdRevenueProfile::Report(const AdDTO::Ptr& record, const AdRevenueDTO::Ptr& revenue) const {
    if (CountImpression) CountImpression();
    auto config = Zelvar::Config();
    if (!config) return;
    // The lists are looked up at each impression, so nothing here outlives the configuration.
    ZelvarUtility::ProcessAndSendRevenueData(Format, record, revenue, (*config).*EcpmThresholds,
                                             (*config).*CumulativeRevenueThresholds, (*config).*CustomRevenueEvents);
}

}  // namespace OrvendellGames::ZelvarModule

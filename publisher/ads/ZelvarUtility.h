#pragma once
// The ads module's reporting: the revenue pipeline of one paid impression (duplicate check, eCPM
// threshold events, attribution revenue, analytics impression, app-events impression, cumulative
// revenue thresholds, custom revenue events, impression-count events, in that order) and the
// ad-loaded, ad-error and ad-action events. Everything goes through the analytics module's
// services; a service that is not registered receives nothing. Main thread.
#include <cstdint>
#include <string>
#include <vector>

#include "publisher/ads/AdAction.h"
#include "publisher/ads/AdDTO.h"
#include "publisher/ads/AdErrorDTO.h"
#include "publisher/ads/AdFormat.h"
#include "publisher/ads/AdRevenueDTO.h"
#include "publisher/framework/AnalyticsValue.h"

namespace OrvendellGames::ZelvarModule {

class ZelvarUtility {
public:
    ZelvarUtility() = delete;

    static constexpr const char* kCurrency = "USD";

    // One paid impression, passed by the facade of the given format with its format's lists. Sends
    // nothing without both records. A step that throws is logged and ends this impression's run.
    static void ProcessAndSendRevenueData(AdFormat format, const AdDTO::Ptr& adDTO, const AdRevenueDTO::Ptr& adRevenueDTO,
                                          const std::vector<int32_t>& ecpmThresholds,
                                          const std::vector<int32_t>& cumulativeRevenueThresholds,
                                          const std::vector<std::string>& customRevenueEvents);
    // Lower-case format + "_loaded".
    static void SendAdData(const AdDTO::Ptr& adDTO);
    // "ad_error_data".
    static void SendAdErrorData(const AdDTO::Ptr& adDTO, const AdErrorDTO::Ptr& adErrorDTO);
    // "ad_" + the action's name in lower case.
    static void SendAdAction(AdAction adAction, const AdDTO::Ptr& adDTO);

    // The named eCPM event when EcpmInDollar reaches the threshold; nothing calls them in this game.
    static void CheckAndSendEcpmAdjustEvent(const AdRevenueDTO& adRevenueDTO, int32_t ecpmEventThreshold,
                                            const std::string& eventName);
    static void CheckAndSendEcpmFirebaseEvent(const AdRevenueDTO& adRevenueDTO, int32_t ecpmEventThreshold,
                                              const std::string& eventName);
    // Make the threshold test and send nothing: those back ends take no eCPM events.
    static bool CheckAndSendEcpmVarnholtEvent(const AdRevenueDTO& adRevenueDTO, int32_t ecpmEventThreshold,
                                              const std::string& eventName);
    static bool CheckAndSendEcpmGameAnalyticsEvent(const AdRevenueDTO& adRevenueDTO, int32_t ecpmEventThreshold,
                                                   const std::string& eventName);

    // "ad_platform", "ad_source", "ad_unit_name", "ad_format", "ad_tag", "ad_creative_id".
    static Utilities::AnalyticsParameters AdParameters(const AdDTO& adDTO);
};

}  // namespace OrvendellGames::ZelvarModule

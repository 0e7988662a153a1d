/*
 * Reports ad activity to the analytics services, mainly the revenue of paid impressions.
 * ProcessAndSendRevenueData checks its input, then runs the file-local steps in a fixed order over
 * one ad record and one revenue record. Two things outlive a call: the last paid impression per ad
 * unit, held here for the duplicate check, and the running revenue total, held by Zelvar. Services
 * are looked up at the moment of sending, and a null result skips the send. The loaded, error and
 * action events share AdParameters and do not touch that state.
 */
#include "publisher/ads/ZelvarUtility.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <exception>
#include <functional>
#include <map>

#include "publisher/ads/Zelvar.h"
#include "publisher/analytics/IAdjustAnalyticsService.h"
#include "publisher/analytics/IFacebookAnalyticsService.h"
#include "publisher/analytics/IFirebaseAnalyticsService.h"
#include "publisher/analytics/Quintrel.h"
#include "publisher/analytics/QuintrelUtility.h"
#include "publisher/framework/CompositeFormat.h"
#include "publisher/framework/DateTimeUtility.h"
#include "publisher/framework/ResetRegistry.h"

namespace OrvendellGames::ZelvarModule {
namespace {

using QuintrelModule::Quintrel;
using QuintrelModule::QuintrelUtility;
using Tinkwell::Utilities::DateTimeUtility;
using Utilities::AnalyticsParameters;

// The last paid impression of one ad unit.
struct RevenueDataContainer {
    AdDTO::Ptr _adDTO;
    AdRevenueDTO::Ptr _adRevenueDTO;
    Engine::DateTime TimeStamp;
};

std::map<std::string, RevenueDataContainer>& LastRevenueDatas() {
    static std::map<std::string, RevenueDataContainer> map;
    // The initializer of a static runs once, so the clearing hook is registered on the first call
    // only and later calls just return the map.
    static const bool registered = (Tinkwell::ResetRegistry::Add([] { map.clear(); }), true);
    (void)registered;
    return map;
}

Utilities::ILog& Log() { return Zelvar::Instance().Logger(); }

auto Firebase() { return Quintrel::Service<QuintrelModule::IFirebaseAnalyticsService>(); }
auto Adjust() { return Quintrel::Service<QuintrelModule::IAdjustAnalyticsService>(); }
auto Facebook() { return Quintrel::Service<QuintrelModule::IFacebookAnalyticsService>(); }

std::string Lower(std::string text) {
    // std::tolower is undefined for negative values, which a plain char above 127 can be, hence
    // the cast to unsigned char first.
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

std::string TrueFalse(bool value) { return value ? "True" : "False"; }

// Step 1: a duplicate is reported, then processed like any other impression.
void ValidateRevenueData(const AdDTO::Ptr& adDTO, const AdRevenueDTO::Ptr& adRevenueDTO) {
    RevenueDataContainer container{adDTO, adRevenueDTO, DateTimeUtility::UtcNow()};
    auto& last = LastRevenueDatas();
    auto it = last.find(adDTO->Id);
    if (it != last.end()) {
        const RevenueDataContainer& stored = it->second;
        // The same unit, format, source and exactly equal revenue make a duplicate, however long
        // ago the stored one was. With 0.012 stored, a second 0.012 from the same source is
        // reported, while 0.013 is not.
        const bool duplicate = container._adDTO && container._adRevenueDTO && stored._adDTO && stored._adRevenueDTO &&
                               container._adDTO->Id == stored._adDTO->Id &&
                               container._adDTO->Format == stored._adDTO->Format &&
                               container._adDTO->Source == stored._adDTO->Source &&
                               container._adRevenueDTO->Revenue() == stored._adRevenueDTO->Revenue();
        if (duplicate) {
            if (auto firebase = Firebase()) {
                // The age of the stored impression in seconds, sent below as ad_timestamp; it is
                // an interval, not a clock time.
                const double seconds = (DateTimeUtility::UtcNow() - stored.TimeStamp).TotalSeconds();
                AnalyticsParameters parameters;
                parameters["ad_platform"] = adDTO->MediationSource;
                parameters["ad_source"] = adDTO->Source;
                parameters["ad_unit_name"] = adDTO->Id;
                parameters["ad_format"] = adDTO->Format;
                parameters["value"] = adRevenueDTO->Revenue();
                parameters["currency"] = ZelvarUtility::kCurrency;
                parameters["ad_tag"] = adDTO->Tag;
                parameters["ad_timestamp"] = Utilities::CompositeFormat::ToText(seconds);
                firebase->SendCustom("ad_revenue_duplicate", parameters);
            }
        }
        // The reference named stored points into this entry, so the erase has to come after its
        // last use.
        last.erase(it);
    }
    // The newest impression replaces the old one even when it was a duplicate, so a third equal
    // one is measured from the second.
    last[adDTO->Id] = std::move(container);
}

void SendEcpmAdjustEvent(const AdRevenueDTO& revenue, const std::string& name) {
    // The pipeline has already checked the configuration, but CheckAndSendEcpmAdjustEvent arrives
    // here without that check.
    auto config = Zelvar::Config();
    if (!config) return;
    if (!config->SendEcpmEventsToAdjust) {
        Log().Info("Sending ECPM events to Adjust is disabled.");
        return;
    }
    auto adjust = Adjust();
    if (!adjust) return;
    adjust->SendECPMEvent(name, revenue.Revenue(), ZelvarUtility::kCurrency);
    Log().DebugFormat("Sent ECPM Event to Adjust: {0}; {1}", name, revenue.Revenue());
}

void SendEcpmFirebaseEvent(const AdRevenueDTO& revenue, const std::string& name) {
    auto config = Zelvar::Config();
    if (!config) return;
    if (!config->SendEcpmEventsToFirebase) {
        Log().Info("Sending ECPM events to Firebase is disabled.");
        return;
    }
    auto firebase = Firebase();
    if (!firebase) return;
    AnalyticsParameters parameters;
    parameters["currency"] = ZelvarUtility::kCurrency;
    parameters["value"] = revenue.Revenue();
    // Sent as text with any fraction cut off: 12.9 becomes "12". The value above keeps the full
    // amount.
    parameters["ecpm"] = std::to_string(static_cast<int64_t>(revenue.Ecpm()));
    parameters["ecpm_cumulative"] = revenue.Revenue();
    firebase->SendCustom(name, parameters);
    Log().DebugFormat("Sent ECPM Event to Firebase: {0}; {1} USD; ecpm = {2}", name, revenue.Revenue(), revenue.Ecpm());
}

// Step 2.
void ProcessAndSendEcpmEvents(const AdRevenueDTO& revenue, const std::vector<int32_t>& thresholds) {
    // Not tested for null: ProcessAndSendRevenueData, the one caller, returns early without a
    // configuration. Steps 3 to 6 and 8 rely on the same check.
    auto config = Zelvar::Config();
    Log().DebugFormat("Revenue in dollars: {0}", revenue.Revenue());
    const double ecpmInDollar = revenue.EcpmInDollar();
    // The limit itself is already too high, and the return suppresses the lower thresholds too.
    // With a limit of 500, an eCPM of 500 sends nothing and 499 goes on to the loop.
    if (ecpmInDollar >= config->MaxEcpmThreshold) {
        Log().WarnFormat("ecpmInDollar ({0}) is higher than maxEcpmThreshold ({1}). Not sending this event.",
                         ecpmInDollar, config->MaxEcpmThreshold);
        return;
    }
    // Highest first, so that the first threshold reached is the best one. The list belongs to the
    // caller and is const, so a copy is sorted.
    std::vector<int32_t> descending = thresholds;
    std::sort(descending.begin(), descending.end(), std::greater<>());
    for (int32_t threshold : descending) {
        const bool below = ecpmInDollar < threshold;
        Log().DebugFormat("ecpmInDollar: {0} < ecpmEventThreshold: {1} = {2}", ecpmInDollar, threshold, TrueFalse(below));
        if (below) {
            Log().Debug("skipping this threshold...");
            continue;
        }
        const std::string name = QuintrelUtility::GetECPMEventName(threshold);
        SendEcpmAdjustEvent(revenue, name);
        SendEcpmFirebaseEvent(revenue, name);
        // Without CumulativeEcpmEvents only the highest threshold reached is reported. At 25
        // dollars with thresholds 10, 50 and 20, the order is 50, 20, 10: 50 is skipped, 20 is
        // sent and the loop ends; with the flag set, 10 is sent as well.
        if (!config->CumulativeEcpmEvents) return;
    }
}

// Step 3.
void SendRevenueDataToAdjust(const AdDTO& ad, const AdRevenueDTO& revenue) {
    if (!Zelvar::Config()->SendAdRevenueEventsToAdjust) {
        Log().Info("Sending ad revenue events to Adjust is disabled.");
        return;
    }
    auto adjust = Adjust();
    if (!adjust) return;
    adjust->SendAdRevenue(revenue.Revenue(), ad.Source, ad.Id, ad.Tag, ad.MediationSource, ZelvarUtility::kCurrency);
    Log().DebugFormat("Sent ad revenue event to Adjust: {0}; {1}; {2}; {3}; {4}", revenue.Revenue(), ad.Source, ad.Id,
                      ad.Tag, ad.MediationSource);
}

// Step 4.
void SendRevenueDataToFirebase(const AdDTO& ad, const AdRevenueDTO& revenue) {
    if (!Zelvar::Config()->SendAdRevenueEventsToFirebase) {
        Log().Info("Sending ad revenue events to Firebase is disabled.");
        return;
    }
    auto firebase = Firebase();
    if (!firebase) return;
    AnalyticsParameters extra;
    extra["ad_tag"] = ad.Tag;
    extra["ad_creative_id"] = ad.CreativeId;
    extra["ad_network_placement"] = ad.NetworkPlacement;
    firebase->SendAdImpression(revenue.Revenue(), ad.Source, ad.Id, ad.Format, ad.MediationSource,
                               ZelvarUtility::kCurrency, extra);
    Log().DebugFormat("Sent ad revenue event to Firebase: {0}; {1}; {2}; {3}; {4}; {5}; {6}", revenue.Revenue(),
                      ad.Source, ad.Id, ad.Format, ad.MediationSource, ad.NetworkPlacement, ad.Tag);
}

// Step 5.
void SendRevenueDataToFacebook(const AdDTO& ad, const AdRevenueDTO& revenue) {
    auto config = Zelvar::Config();
    if (!config->SendAdRevenueEventsToFacebook) return;
    // The format is compared in lower case, so "Banner" and "BANNER" match too. Other formats
    // depend only on the general Facebook switch.
    if (Lower(ad.Format) == "banner" && !config->SendBannerAdRevenueEventsToFacebook) {
        Log().Debug("Sending banner ad revenue events to Facebook is disabled.");
        return;
    }
    auto facebook = Facebook();
    if (!facebook) return;
    facebook->SendAdImpression(static_cast<float>(revenue.Revenue()), ZelvarUtility::kCurrency);
    Log().Info("Sending ad data events to Facebook...");
}

// Step 6.
void ProcessAndSendCumulativeRevenueEvents(const AdRevenueDTO& revenue, const std::vector<int32_t>& thresholds) {
    auto config = Zelvar::Config();
    // Read before the new total is stored, because a crossing is judged by the totals on both
    // sides of this impression.
    const double previous = Zelvar::CumulativeRevenue();
    const double total = previous + revenue.Revenue();
    // Stored before any send, so an exception in the loop leaves the revenue counted. The next
    // impression then starts from the new total and does not cross the same thresholds again.
    Zelvar::CumulativeRevenue(total);
    Log().DebugFormat("Cumulative Revenue in dollars is now: {0}", total);
    for (int32_t threshold : thresholds) {
        // Thresholds here are in cents, unlike the eCPM thresholds, which are compared in dollars:
        // 20 means 0.20.
        const double thresholdInDollars = threshold / 100.0;
        // True only for the impression that takes the total from below the threshold to it or past
        // it. From 0.18 to 0.23, threshold 20 is crossed, 10 was passed before and 50 is not
        // reached. One large amount can cross several, and each is handled in turn.
        const bool crossed = total >= thresholdInDollars && previous < thresholdInDollars;
        Log().DebugFormat("cumulativeRevenue: {0} >= thresholdInDollars: {1} > previousCumulativeRevenue: {2} = {3}",
                          total, thresholdInDollars, previous, TrueFalse(crossed));
        if (!crossed) continue;
        Log().DebugFormat("Sending the cumulative revenue events after passing threshold: {0} cents", threshold);
        const std::string revenueName = QuintrelUtility::GetCumulativeRevenueEventName(threshold);
        const std::string countName = QuintrelUtility::GetCumulativeRevenueCountEventName(threshold);
        if (!config->SendCumulativeRevenueEventsToFirebase) {
            Log().Info("Sending Cumulative Revenue Events to Firebase is disabled.");
        } else if (auto firebase = Firebase()) {
            AnalyticsParameters parameters;
            parameters["currency"] = ZelvarUtility::kCurrency;
            parameters["value"] = total;
            firebase->SendCustom(revenueName, parameters);
            Log().DebugFormat("Sent Cumulative Revenue Event to Firebase: {0}; {1} USD;", revenueName, total);
        }
        if (!config->SendCumulativeRevenueEventsToAdjust) {
            Log().Info("Sending Cumulative Revenue Events to Adjust is disabled.");
        } else if (auto adjust = Adjust()) {
            // Adjust gets two events per crossing: one with the running total and one that carries
            // only its name.
            adjust->SendECPMEvent(revenueName, total, ZelvarUtility::kCurrency);
            adjust->SendCustom(countName);
            Log().DebugFormat("Sent Cumulative Revenue Event to Adjust: {0}; {1}", revenueName, total);
        }
    }
}

// Step 7.
void SendCustomRevenueDataToFirebase(const AdDTO& ad, const AdRevenueDTO& revenue,
                                     const std::vector<std::string>& names) {
    if (names.empty()) return;
    auto firebase = Firebase();
    if (!firebase) return;
    for (const auto& name : names) {
        AnalyticsParameters parameters;
        parameters["ad_platform"] = ad.MediationSource;
        parameters["ad_source"] = ad.Source;
        parameters["ad_unit_name"] = ad.Id;
        parameters["ad_format"] = ad.Format;
        parameters["value"] = revenue.Revenue();
        parameters["currency"] = ZelvarUtility::kCurrency;
        parameters["ad_tag"] = ad.Tag;
        parameters["ad_creative_id"] = ad.CreativeId;
        parameters["ad_network_placement"] = ad.NetworkPlacement;
        firebase->SendCustom(name, parameters);
    }
}

// Step 8: only the interstitial and rewarded-video facades count impressions.
void ProcessAndSendImpressionCountEvents(AdFormat format) {
    if (format != AdFormat::Interstitial && format != AdFormat::RewardedVideo) return;
    // Both formats share one count, which has to include this impression by the time this step
    // runs.
    const int32_t count = Zelvar::InterstitialImpressionCount() + Zelvar::RewardedImpressionCount();
    for (int32_t threshold : Zelvar::Config()->AdImpressionCountEventThresholds) {
        // Exact equality, so each threshold fires at one count: with 5 and 10 configured, 3
        // interstitials and 2 rewarded videos send the event for 5, and the sixth impression sends
        // none.
        if (threshold != count) continue;
        const std::string name = QuintrelUtility::GetAdImpressionCountEventName(count);
        if (auto firebase = Firebase()) firebase->SendCustom(name);
        if (auto adjust = Adjust()) adjust->SendCustom(name);
    }
}

}  // namespace

// Builds the parameters common to the loaded, error and action events. The map is returned by
// value, so each sender adds its own keys to a private copy.
AnalyticsParameters ZelvarUtility::AdParameters(const AdDTO& ad) {
    AnalyticsParameters parameters;
    parameters["ad_platform"] = ad.MediationSource;
    parameters["ad_source"] = ad.Source;
    parameters["ad_unit_name"] = ad.Id;
    parameters["ad_format"] = ad.Format;
    parameters["ad_tag"] = ad.Tag;
    parameters["ad_creative_id"] = ad.CreativeId;
    return parameters;
}

void ZelvarUtility::ProcessAndSendRevenueData(AdFormat format, const AdDTO::Ptr& adDTO,
                                              const AdRevenueDTO::Ptr& adRevenueDTO,
                                              const std::vector<int32_t>& ecpmThresholds,
                                              const std::vector<int32_t>& cumulativeRevenueThresholds,
                                              const std::vector<std::string>& customRevenueEvents) {
    // The configuration is required too: the steps below use it without testing it, so this check
    // must stay ahead of them.
    if (!adDTO || !adRevenueDTO || !Zelvar::Config()) return;
    // NaN would become the stored running total for good and pass every threshold; a negative
    // amount would lower it.
    if (const double revenue = adRevenueDTO->Revenue(); !std::isfinite(revenue) || revenue < 0) {
        // Rejected before the duplicate check, so a bad amount is not stored as the last
        // impression of its unit. Zero is accepted.
        Log().WarnFormat("Dropped the revenue of a paid impression that is not a finite, non-negative amount: {0} "
                         "(ad unit {1}, {2})",
                         Utilities::CompositeFormat::ToText(revenue), adDTO->Id, adDTO->Format);
        // The impression itself was counted; its count events still go.
        try {
            ProcessAndSendImpressionCountEvents(format);
        } catch (const std::exception&) {
            Log().Error("Error occured while sending revenue data. ", std::current_exception());
        }
        return;
    }
    // Has its own handler so that a failure in the duplicate check does not keep the revenue from
    // being sent.
    try {
        ValidateRevenueData(adDTO, adRevenueDTO);
    } catch (const std::exception&) {
        Log().Error("Error occured while validating revenue data. ", std::current_exception());
    }
    // One handler covers all the steps, so their order decides what a failure costs. If the
    // Facebook step throws, the eCPM events and the Adjust and Firebase revenue have had their
    // turn, but the running total is not raised and no count event is sent.
    try {
        ProcessAndSendEcpmEvents(*adRevenueDTO, ecpmThresholds);
        SendRevenueDataToAdjust(*adDTO, *adRevenueDTO);
        SendRevenueDataToFirebase(*adDTO, *adRevenueDTO);
        SendRevenueDataToFacebook(*adDTO, *adRevenueDTO);
        ProcessAndSendCumulativeRevenueEvents(*adRevenueDTO, cumulativeRevenueThresholds);
        SendCustomRevenueDataToFirebase(*adDTO, *adRevenueDTO, customRevenueEvents);
        ProcessAndSendImpressionCountEvents(format);
    } catch (const std::exception&) {
        // The impression's remaining steps are dropped; the facade's own handling goes on.
        Log().Error("Error occured while sending revenue data. ", std::current_exception());
    }
}

void ZelvarUtility::SendAdData(const AdDTO::Ptr& adDTO) {
    if (!adDTO) return;
    auto firebase = Firebase();
    if (!firebase) return;
    AnalyticsParameters parameters = AdParameters(*adDTO);
    parameters["ad_loading_duration"] = adDTO->LoadingDuration();
    parameters["ad_waterfall_latency"] = adDTO->WaterfallLatency;
    firebase->SendCustom(Lower(adDTO->Format) + "_loaded", parameters);
    Log().Info("Sending ad data events to Firebase...");
}

void ZelvarUtility::SendAdErrorData(const AdDTO::Ptr& adDTO, const AdErrorDTO::Ptr& adErrorDTO) {
    if (!adDTO || !adErrorDTO) return;
    auto firebase = Firebase();
    if (!firebase) return;
    AnalyticsParameters parameters = AdParameters(*adDTO);
    parameters["ad_error_type"] = Engine::EnumToString(adErrorDTO->OpType);
    // A missing reason is sent as an explicit null value, so the key is present in each error
    // event.
    parameters["ad_error_reason"] =
        adErrorDTO->Reason ? Utilities::AnalyticsValue(*adErrorDTO->Reason) : Utilities::AnalyticsValue(nullptr);
    firebase->SendCustom("ad_error_data", parameters);
}

void ZelvarUtility::SendAdAction(AdAction adAction, const AdDTO::Ptr& adDTO) {
    if (!adDTO) return;
    auto firebase = Firebase();
    if (!firebase) return;
    AnalyticsParameters parameters = AdParameters(*adDTO);
    parameters["ad_loading_duration"] = adDTO->LoadingDuration();
    // Display time is added just for Watched; other actions are sent without the key.
    if (adAction == AdAction::Watched) parameters["ad_display_duration"] = adDTO->DisplayDuration();
    firebase->SendCustom("ad_" + Lower(Engine::EnumToString(adAction)), parameters);
}

// Goes through the same sender as the pipeline, so SendEcpmEventsToAdjust still applies, but
// MaxEcpmThreshold is not looked at. An eCPM equal to the threshold passes.
void ZelvarUtility::CheckAndSendEcpmAdjustEvent(const AdRevenueDTO& adRevenueDTO, int32_t ecpmEventThreshold,
                                                const std::string& eventName) {
    if (adRevenueDTO.EcpmInDollar() >= ecpmEventThreshold) SendEcpmAdjustEvent(adRevenueDTO, eventName);
}

void ZelvarUtility::CheckAndSendEcpmFirebaseEvent(const AdRevenueDTO& adRevenueDTO, int32_t ecpmEventThreshold,
                                                  const std::string& eventName) {
    if (adRevenueDTO.EcpmInDollar() >= ecpmEventThreshold) SendEcpmFirebaseEvent(adRevenueDTO, eventName);
}

// The event name parameter stays unnamed because the result depends on the amount alone: 20
// dollars against a threshold of 20 returns true.
bool ZelvarUtility::CheckAndSendEcpmVarnholtEvent(const AdRevenueDTO& adRevenueDTO, int32_t ecpmEventThreshold,
                                                  const std::string&) {
    return adRevenueDTO.EcpmInDollar() >= ecpmEventThreshold;
}

bool ZelvarUtility::CheckAndSendEcpmGameAnalyticsEvent(const AdRevenueDTO& adRevenueDTO, int32_t ecpmEventThreshold,
                                                       const std::string&) {
    return adRevenueDTO.EcpmInDollar() >= ecpmEventThreshold;
}

}  // namespace OrvendellGames::ZelvarModule

/*
 * Feeds single ad impressions through the revenue code of ZelvarUtility and checks which calls
 * reach Adjust, Firebase and Facebook, in which order and with which values. A test first sets the
 * configuration, the running revenue total or the impression counts it needs, then calls Process,
 * then reads the journal and the log. These settings are shared state that the revenue code works
 * from, so they have to be in place before the call. Tables of cases cover eCPM thresholds,
 * impression counts and unusable amounts, while single tests cover duplicates, switches, a
 * throwing service and null records.
 */
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "publisher/ads/ZelvarUtility.h"
#include "tests/publisher/ads/AdsFixture.h"

namespace AdsTesting {
namespace {

using Z::AdDTO;
using Z::AdFormat;
using Z::AdRevenueDTO;
using Z::ZelvarUtility;

// Supplies the ad, the revenue record and the call that the suites below share. The parameterized
// suites derive from it, so they start from the same defaults and vary only what their table row
// gives.
class RevenuePipelineTest : public AdsFixture {
protected:
    // The text fields have distinct values, so a check of a whole argument list notices when two
    // of them are swapped. Format, id and source can be replaced by tests that need another
    // impression or another event name.
    static AdDTO::Ptr Ad(const std::string& format = "REWARDED", const std::string& id = "unit-1",
                         const std::string& source = "NetworkA") {
        auto ad = std::make_shared<AdDTO>();
        ad->Id = id;
        ad->Format = format;
        ad->Source = source;
        ad->MediationSource = "AppLovin";
        ad->Tag = "hard_level";
        ad->CreativeId = "creative-7";
        ad->NetworkPlacement = "placement-3";
        return ad;
    }
    // A revenue record whose EcpmInDollar is the given value.
    static AdRevenueDTO::Ptr Paid(double ecpmInDollar) {
        auto revenue = std::make_shared<AdRevenueDTO>();
        // eCPM is the revenue of a thousand impressions, so one impression earns a thousandth of
        // it: Paid(150) stores 0.15 dollars.
        revenue->Revenue(ecpmInDollar / 1000);
        return revenue;
    }
    // Enters below the facade, so a test that depends on the impression counts has to set them
    // itself.
    void Process(AdFormat format, const AdDTO::Ptr& ad, const AdRevenueDTO::Ptr& revenue) {
        // The thresholds are read from the configuration at each call, so a change made through
        // Config() takes effect with the next Process.
        const auto& c = Config();
        ZelvarUtility::ProcessAndSendRevenueData(format, ad, revenue, c.RewardedVideoEcpmEventThresholds,
                                                 c.RewardedVideoCumulativeRevenueEventThresholds,
                                                 c.CustomRewardedVideoRevenueEventsToFirebase);
    }
    // Keeps the journal's order and matches case-sensitive text anywhere in a name. "AdRevenue"
    // therefore finds "Adjust:AdRevenue" but not "Firebase:ad_revenue_total", and
    // "cumulativeRevenueGreaterThan" leaves out the names with
    // "cumulativeRevenueCountGreaterThan".
    std::vector<std::string> Matching(const std::string& part) const {
        std::vector<std::string> out;
        for (const auto& name : journal.Names())
            if (name.find(part) != std::string::npos) out.push_back(name);
        return out;
    }
};

TEST_F(RevenuePipelineTest, OneImpressionRunsTheStepsInOrder) {
    // Cumulative thresholds count in cents. The total starts at 0.45 dollars and eCPM 150 adds
    // 0.15, so 0.60 crosses the threshold 50. The same impression also passes the eCPM threshold
    // 100, which brings both kinds of threshold event into one run.
    Zelvar::CumulativeRevenue(0.45);
    Process(AdFormat::RewardedVideo, Ad(), Paid(150));
    // Comparing the whole list fails on an extra, missing or moved call. It also pins the
    // positions 1, 2 and 7 that are read by index below.
    EXPECT_EQ(journal.Names(), (std::vector<std::string>{
                                   "Adjust:ECPM:ecpmGreaterThan100",
                                   "Firebase:ecpmGreaterThan100",
                                   "Adjust:AdRevenue",
                                   "Firebase:AdImpression",
                                   "Facebook:AdImpression",
                                   "Firebase:cumulativeRevenueGreaterThan50",
                                   "Adjust:ECPM:cumulativeRevenueGreaterThan50",
                                   "Adjust:cumulativeRevenueCountGreaterThan50",
                                   "Firebase:ad_revenue_total",
                               }));
    const Sent& ecpm = journal.Calls[1];
    // Ends the test here when the call has no parameters, because the next check dereferences
    // them.
    ASSERT_TRUE(ecpm.Parameters);
    EXPECT_EQ(ecpm.Parameters->Keys(), (std::vector<std::string>{"currency", "value", "ecpm", "ecpm_cumulative"}));
    // The eCPM goes out in cents and as text, so 150 dollars become "15000".
    EXPECT_EQ(Param(ecpm, "ecpm"), AnalyticsValue("15000"));
    const Sent& revenue = journal.Calls[2];
    // The order is revenue, ad source, ad unit, tag, mediation source and currency. Neither Ad nor
    // Paid sets the "USD".
    EXPECT_EQ(revenue.Arguments, (std::vector<AnalyticsValue>{0.15, "NetworkA", "unit-1", "hard_level", "AppLovin", "USD"}));
    EXPECT_FALSE(journal.Calls[7].Parameters.has_value());  // the count event goes without parameters
    EXPECT_NEAR(Zelvar::CumulativeRevenue(), 0.60, 1e-12);
}

// One table row: the eCPM of an impression, the configured thresholds and those whose events are
// expected. With cumulative set, each threshold that was reached sends; without it only the
// highest of them does.
struct EcpmCase {
    const char* name;
    double ecpmInDollar;
    std::vector<int32_t> thresholds;
    bool cumulative;
    std::vector<int32_t> sent;  // in order
};

class EcpmThresholdTest : public RevenuePipelineTest, public ::testing::WithParamInterface<EcpmCase> {};

TEST_P(EcpmThresholdTest, SendsThePassedThresholdsFromTheHighestDown) {
    const EcpmCase& c = GetParam();
    Config().RewardedVideoEcpmEventThresholds = c.thresholds;
    Config().CumulativeEcpmEvents = c.cumulative;
    Process(AdFormat::RewardedVideo, Ad(), Paid(c.ecpmInDollar));
    std::vector<std::string> expected;
    for (int32_t t : c.sent) {
        // A threshold goes to Adjust and then to Firebase before the next lower one has its turn,
        // so the two services alternate in the list.
        expected.push_back("Adjust:ECPM:ecpmGreaterThan" + std::to_string(t));
        expected.push_back("Firebase:ecpmGreaterThan" + std::to_string(t));
    }
    EXPECT_EQ(Matching("ecpmGreaterThan"), expected);
    // The other steps run whatever the eCPM steps did.
    EXPECT_EQ(Matching("AdRevenue").size(), 1u);
    EXPECT_EQ(Matching("Firebase:AdImpression").size(), 1u);
    EXPECT_EQ(Matching("ad_revenue_total").size(), 1u);
}

// eCPM 700 reaches 100 and 500 but not 1000, whatever the order of the list. An eCPM of exactly
// 500 counts as reaching 500. At 2500 the upper limit already applies, so nothing is sent although
// all three thresholds lie below it.
INSTANTIATE_TEST_SUITE_P(
    Cases, EcpmThresholdTest,
    ::testing::Values(EcpmCase{"EveryPassedOne", 700, {100, 500, 1000}, true, {500, 100}},
                      EcpmCase{"HighestOnly", 700, {100, 500, 1000}, false, {500}},
                      EcpmCase{"UnsortedList", 700, {1000, 100, 500}, true, {500, 100}},
                      EcpmCase{"ExactlyAThreshold", 500, {100, 500, 1000}, true, {500, 100}},
                      EcpmCase{"BelowEvery", 50, {100, 500, 1000}, true, {}},
                      EcpmCase{"AtTheMaximum", 2500, {100, 500, 1000}, true, {}},
                      EcpmCase{"EmptyList", 700, {}, true, {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(RevenuePipelineTest, MaximumEcpmWarnsAndSendsNoEcpmEvent) {
    // An eCPM above the limit is withheld, not cut down to 2500; cut down, it would still pass
    // lower thresholds and send their events.
    Process(AdFormat::RewardedVideo, Ad(), Paid(3000));
    EXPECT_TRUE(Logged("ecpmInDollar (3000) is higher than maxEcpmThreshold (2500). Not sending this event."));
    EXPECT_TRUE(Matching("ecpmGreaterThan").empty());
}

TEST_F(RevenuePipelineTest, EveryCrossedCumulativeThresholdSendsWithTheNewTotal) {
    Zelvar::CumulativeRevenue(0.40);
    Process(AdFormat::RewardedVideo, Ad(), Paid(1700));  // 1.70 dollars: the total becomes 2.10
    EXPECT_EQ(Matching("Firebase:cumulativeRevenueGreaterThan"),
              (std::vector<std::string>{"Firebase:cumulativeRevenueGreaterThan50",
                                        "Firebase:cumulativeRevenueGreaterThan100",
                                        "Firebase:cumulativeRevenueGreaterThan200"}));
    // The value is the total after the payment, 2.10 on each event, and not the threshold that was
    // crossed.
    for (const Sent& s : journal.Starting("Firebase:cumulativeRevenueGreaterThan"))
        EXPECT_NEAR(*Param(s, "value").Get<double>(), 2.10, 1e-9) << s.What;
    for (const Sent& s : journal.Starting("Adjust:ECPM:cumulativeRevenue"))
        EXPECT_NEAR(*s.Arguments[0].Get<double>(), 2.10, 1e-9) << s.What;
    EXPECT_EQ(Matching("Adjust:cumulativeRevenueCount").size(), 3u);
    EXPECT_NEAR(Zelvar::CumulativeRevenue(), 2.10, 1e-9);
}

// A threshold is crossed when the old total lies below it and the new one is at or above it. Going
// from 0.50 to 1.00 sends 100 and leaves out 50, which the old total had already reached. Both
// amounts are exact in binary, so rounding does not blur the boundary.
TEST_F(RevenuePipelineTest, ThresholdEqualToThePreviousTotalIsNotCrossedAgain) {
    Zelvar::CumulativeRevenue(0.50);
    Process(AdFormat::RewardedVideo, Ad(), Paid(500));  // 0.50 more: exactly 1.00
    EXPECT_EQ(Matching("Firebase:cumulativeRevenueGreaterThan"),
              (std::vector<std::string>{"Firebase:cumulativeRevenueGreaterThan100"}));
}

// The second call repeats the ad and the revenue, which makes it a duplicate. That adds an event
// and takes nothing away: both payments of 0.01 are in the total of 0.02, and ad_revenue_total
// goes out twice.
TEST_F(RevenuePipelineTest, SameImpressionTwiceIsReportedAsDuplicateAndStillCounted) {
    Process(AdFormat::RewardedVideo, Ad(), Paid(10));
    EXPECT_TRUE(Matching("ad_revenue_duplicate").empty());
    Advance(2);
    Process(AdFormat::RewardedVideo, Ad(), Paid(10));
    auto duplicates = journal.Starting("Firebase:ad_revenue_duplicate");
    // Guards the reads of element 0 that follow.
    ASSERT_EQ(duplicates.size(), 1u);
    const AnalyticsParameters& p = *duplicates[0].Parameters;
    const AnalyticsValue stamp = Param(duplicates[0], "ad_timestamp");
    EXPECT_EQ(p.Keys(), (std::vector<std::string>{"ad_platform", "ad_source", "ad_unit_name", "ad_format", "value",
                                                  "currency", "ad_tag", "ad_timestamp"}));
    ASSERT_TRUE(stamp.Get<std::string>());
    // The stamp is sent as text, so it is parsed first. After Advance(2) it reads about 2, with
    // 0.2 allowed either way.
    EXPECT_NEAR(std::stod(*stamp.Get<std::string>()), 2, 0.2);
    EXPECT_NEAR(Zelvar::CumulativeRevenue(), 0.02, 1e-12);
    EXPECT_EQ(Matching("ad_revenue_total").size(), 2u);
}

// Each call differs from the one before in one thing only: the eCPM goes from 10 to 11, then the
// network from A to B, then the unit from 1 to 2. A comparison that ignored one of these would
// report a duplicate.
TEST_F(RevenuePipelineTest, DifferentRevenueNetworkOrUnitIsNoDuplicate) {
    Process(AdFormat::RewardedVideo, Ad(), Paid(10));
    Process(AdFormat::RewardedVideo, Ad(), Paid(11));
    Process(AdFormat::RewardedVideo, Ad("REWARDED", "unit-1", "NetworkB"), Paid(11));
    Process(AdFormat::RewardedVideo, Ad("REWARDED", "unit-2", "NetworkB"), Paid(11));
    EXPECT_TRUE(Matching("ad_revenue_duplicate").empty());
}

// One table row: the format of the impression, the two counts at that moment and the calls
// expected. The counts are added up, so 20 interstitials and 30 rewarded ads stand at 50.
struct CountCase {
    const char* name;
    AdFormat format;
    int32_t interstitials;
    int32_t rewarded;
    std::vector<std::string> sent;
};

class ImpressionCountTest : public RevenuePipelineTest, public ::testing::WithParamInterface<CountCase> {};

// The facade counts before it calls, so the counts here are those after this impression.
TEST_P(ImpressionCountTest, SendsAtTheCountedThresholdsOnly) {
    const CountCase& c = GetParam();
    Zelvar::InterstitialImpressionCount(c.interstitials);
    Zelvar::RewardedImpressionCount(c.rewarded);
    Process(c.format, Ad(), Paid(1));
    EXPECT_EQ(Matching("adimpsx"), c.sent);
}

// Counts of 30 and 50 send while 31 does not, so the sum has to hit a threshold exactly. The last
// three rows also add up to 30 and still send nothing, because their format is neither
// interstitial nor rewarded.
INSTANTIATE_TEST_SUITE_P(
    Cases, ImpressionCountTest,
    ::testing::Values(CountCase{"ThirtiethRewarded", AdFormat::RewardedVideo, 0, 30, {"Firebase:adimpsx30", "Adjust:adimpsx30"}},
                      CountCase{"FiftiethMixed", AdFormat::Interstitial, 20, 30, {"Firebase:adimpsx50", "Adjust:adimpsx50"}},
                      CountCase{"BetweenThresholds", AdFormat::RewardedVideo, 0, 31, {}},
                      CountCase{"BannerNeverCounts", AdFormat::Banner, 0, 30, {}},
                      CountCase{"MrecNeverCounts", AdFormat::Mrec, 30, 0, {}},
                      CountCase{"AppOpenNeverCounts", AdFormat::AppOpen, 10, 20, {}}),
    [](const auto& info) { return std::string(info.param.name); });

struct UnusableRevenueCase {
    // Lets the test framework print a row by its name in place of the raw bytes of the struct.
    friend void PrintTo(const UnusableRevenueCase& c, std::ostream* os) { *os << c.name; }
    const char* name;
    double revenue;
};

class UnusableRevenueTest : public RevenuePipelineTest, public ::testing::WithParamInterface<UnusableRevenueCase> {};

// Dropped with a warning: no revenue event, the running total untouched, so the next good
// impression still crosses its cumulative threshold; the impression's count event still goes.
TEST_P(UnusableRevenueTest, IsDroppedWhereThePipelineStarts) {
    Zelvar::CumulativeRevenue(0.45);
    Zelvar::RewardedImpressionCount(30);
    auto revenue = std::make_shared<AdRevenueDTO>();
    // Set directly and not through Paid, so the amount arrives exactly as the table gives it.
    revenue->Revenue(GetParam().revenue);
    Process(AdFormat::RewardedVideo, Ad(), revenue);
    EXPECT_EQ(journal.Names(), (std::vector<std::string>{"Firebase:adimpsx30", "Adjust:adimpsx30"}));
    // Compared exactly, since the total has to stay as it was set. A single NaN added to it would
    // turn each later total into NaN, and no threshold comparison would hold again.
    EXPECT_EQ(Zelvar::CumulativeRevenue(), 0.45);
    EXPECT_TRUE(Logged("Dropped the revenue of a paid impression that is not a finite, non-negative amount"));
    Zelvar::RewardedImpressionCount(31);
    // This good payment of 0.10 lifts the total from 0.45 to 0.55 and so crosses 0.50.
    Process(AdFormat::RewardedVideo, Ad(), Paid(100));
    EXPECT_EQ(Matching("Firebase:cumulativeRevenueGreaterThan50").size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(
    Revenues, UnusableRevenueTest,
    ::testing::Values(UnusableRevenueCase{"NotANumber", std::numeric_limits<double>::quiet_NaN()},
                      UnusableRevenueCase{"Infinite", std::numeric_limits<double>::infinity()},
                      UnusableRevenueCase{"NegativeInfinite", -std::numeric_limits<double>::infinity()},
                      UnusableRevenueCase{"Negative", -0.01}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(RevenuePipelineTest, BannerReachesFacebookOnlyWithItsSwitch) {
    Process(AdFormat::Banner, Ad("BANNER"), Paid(1));
    EXPECT_TRUE(Matching("Facebook").empty());
    EXPECT_TRUE(Logged("Sending banner ad revenue events to Facebook is disabled."));
    // MREC reaches Facebook while the banner switch is still off, so the switch does not cover
    // that format.
    Process(AdFormat::Mrec, Ad("MREC", "unit-9"), Paid(1));
    EXPECT_EQ(Matching("Facebook").size(), 1u);
    Config().SendBannerAdRevenueEventsToFacebook = true;
    Process(AdFormat::Banner, Ad("BANNER", "unit-8"), Paid(2));
    EXPECT_EQ(Matching("Facebook").size(), 2u);
}

TEST_F(RevenuePipelineTest, SwitchedOffStepsSendNothingAndSayWhy) {
    Config().SendEcpmEventsToAdjust = false;
    Config().SendAdRevenueEventsToFirebase = false;
    Config().SendCumulativeRevenueEventsToAdjust = false;
    Config().SendAdRevenueEventsToFacebook = false;
    Zelvar::CumulativeRevenue(0.45);
    Process(AdFormat::RewardedVideo, Ad(), Paid(150));
    // One check covers two switches, because the cumulative events to Adjust are also journaled
    // under names that start with "Adjust:ECPM".
    EXPECT_TRUE(Matching("Adjust:ECPM").empty());
    EXPECT_TRUE(Matching("Firebase:AdImpression").empty());
    EXPECT_TRUE(Matching("Facebook").empty());
    // The eCPM switch is for Adjust alone, so the Firebase event of the same threshold still goes
    // out.
    EXPECT_EQ(Matching("Firebase:ecpmGreaterThan100").size(), 1u);
    EXPECT_TRUE(Logged("Sending ECPM events to Adjust is disabled."));
    EXPECT_TRUE(Logged("Sending ad revenue events to Firebase is disabled."));
    EXPECT_TRUE(Logged("Sending Cumulative Revenue Events to Adjust is disabled."));
}

// The caller passes one threshold and one event name here. The 150 check meets its threshold
// exactly and sends; the 200 check does not. The last two report through their return value
// whether the threshold was reached, and they leave no journal entry.
TEST_F(RevenuePipelineTest, SingleThresholdChecksSendOnlyAtOrAboveIt) {
    const AdRevenueDTO::Ptr paid = Paid(150);
    ZelvarUtility::CheckAndSendEcpmAdjustEvent(*paid, 150, "ecpmCustom");
    ZelvarUtility::CheckAndSendEcpmFirebaseEvent(*paid, 200, "ecpmTooHigh");
    EXPECT_TRUE(ZelvarUtility::CheckAndSendEcpmVarnholtEvent(*paid, 100, "ecpmVarnholt"));
    EXPECT_FALSE(ZelvarUtility::CheckAndSendEcpmGameAnalyticsEvent(*paid, 200, "ecpmGameAnalytics"));
    EXPECT_EQ(journal.Names(), (std::vector<std::string>{"Adjust:ECPM:ecpmCustom"}));
}

// The exception is caught inside the revenue code, so Process returns normally. Steps ahead of the
// failing one have already gone out and stay sent, and those after it are skipped.
TEST_F(RevenuePipelineTest, AFailingStepEndsThatImpressionOnly) {
    journal.ThrowAt = "Adjust:AdRevenue";
    Process(AdFormat::RewardedVideo, Ad(), Paid(150));
    // The call that throws is not listed itself.
    EXPECT_EQ(journal.Names(), (std::vector<std::string>{"Adjust:ECPM:ecpmGreaterThan100", "Firebase:ecpmGreaterThan100"}));
    EXPECT_TRUE(Logged("Error occured while sending revenue data. "));
    // Without this, the second impression would fail at the same step.
    journal.ThrowAt.clear();
    Process(AdFormat::RewardedVideo, Ad("REWARDED", "unit-2"), Paid(150));
    EXPECT_EQ(Matching("Firebase:AdImpression").size(), 1u);
}

// A null record ends each of these calls without an exception and without a journal entry, even
// when the other record is present.
TEST_F(RevenuePipelineTest, MissingRecordsSendNothing) {
    Process(AdFormat::RewardedVideo, nullptr, Paid(150));
    Process(AdFormat::RewardedVideo, Ad(), nullptr);
    ZelvarUtility::SendAdData(nullptr);
    ZelvarUtility::SendAdAction(Z::AdAction::Shown, nullptr);
    ZelvarUtility::SendAdErrorData(nullptr, std::make_shared<Z::AdErrorDTO>());
    EXPECT_TRUE(journal.Calls.empty());
}

TEST_F(RevenuePipelineTest, AdEventsCarryTheAdParameters) {
    // The format feeds the event name: "INTER" gives inter_loaded.
    auto ad = Ad("INTER");
    ad->WaterfallLatency = 420;
    ZelvarUtility::SendAdData(ad);
    ZelvarUtility::SendAdErrorData(ad, std::make_shared<Z::AdErrorDTO>("204", Z::AdOpError::Load));
    ZelvarUtility::SendAdAction(Z::AdAction::Shown, ad);
    ZelvarUtility::SendAdAction(Z::AdAction::Watched, ad);
    EXPECT_EQ(journal.Names(), (std::vector<std::string>{"Firebase:inter_loaded", "Firebase:ad_error_data",
                                                         "Firebase:ad_shown", "Firebase:ad_watched"}));
    const std::vector<std::string> six{"ad_platform", "ad_source", "ad_unit_name", "ad_format", "ad_tag", "ad_creative_id"};
    // Copies the common keys and appends the extra ones, so each check covers the order too and
    // the shared list stays unchanged.
    auto with = [&six](std::initializer_list<const char*> more) {
        auto keys = six;
        for (const char* k : more) keys.push_back(k);
        return keys;
    };
    EXPECT_EQ(journal.Calls[0].Parameters->Keys(), with({"ad_loading_duration", "ad_waterfall_latency"}));
    // The latency is expected as an integer, unlike the eCPM, which travels as text.
    EXPECT_EQ(Param(journal.Calls[0], "ad_waterfall_latency"), AnalyticsValue(int64_t{420}));
    EXPECT_EQ(journal.Calls[1].Parameters->Keys(), with({"ad_error_type", "ad_error_reason"}));
    EXPECT_EQ(Param(journal.Calls[1], "ad_error_type"), AnalyticsValue("Load"));
    EXPECT_EQ(journal.Calls[2].Parameters->Keys(), with({"ad_loading_duration"}));
    EXPECT_EQ(journal.Calls[3].Parameters->Keys(), with({"ad_loading_duration", "ad_display_duration"}));
}

}  // namespace
}  // namespace AdsTesting

/*
 * Checks the ad configuration: its default values, the asset that ships with the game, and the
 * validators that compare threshold lists with the analytics module's configured events. Each
 * validator builds event names from the numbers in a list, looks them up, returns whether the list
 * passed and fills a Validation with a text and a severity. The lookup reads a configuration
 * shared with the analytics module, so a test that expects certain events to be found or missing
 * first sets them through Configure.
 */
#include <gtest/gtest.h>

#include "engine/data/Resources.h"
#include "publisher/ads/ZelvarConfig.h"
#include "publisher/analytics/Quintrel.h"
#include "publisher/remoteconfig/RemoteFields.h"
#include "tests/publisher/ModuleFixture.h"

namespace {

using namespace OrvendellGames::ZelvarModule;
using OrvendellGames::QuintrelModule::Quintrel;
using MessageType = ZelvarConfig::MessageType;
using OrvendellGames::SolvaneModule::RemoteConfigRef;
using OrvendellGames::SolvaneModule::RemoteFields;

class ZelvarConfigTest : public ModuleTesting::ModuleFixture {
protected:
    // Puts the names in the analytics module's configured events.
    static void Configure(std::initializer_list<const char*> names) {
        // A failed ASSERT_TRUE leaves only this helper, not the test that called it, so the test
        // body would still run on with the old events.
        auto config = Quintrel::Config();
        ASSERT_TRUE(config);
        // Clearing first makes each call replace the earlier set, which lets one test configure
        // two different situations in turn.
        config->events.Clear();
        for (const char* name : names) config->events[name] = OrvendellGames::QuintrelModule::Models::AnalyticsEvent();
    }
};

TEST_F(ZelvarConfigTest, NewAssetHasTheDefaults) {
    ZelvarConfig c;
    EXPECT_TRUE(c.Enabled());
    EXPECT_TRUE(c.InternetRequired());
    EXPECT_FALSE(c.AutoLoadAppOpenAfterInit);
    EXPECT_TRUE(c.AutoLoadAppOpenAfterClose);
    EXPECT_FALSE(c.SendBannerAdRevenueEventsToFacebook);
    EXPECT_TRUE(c.SendAdRevenueEventsToFacebook);
    // Interstitial, rewarded video and app-open share this one-entry list, while banner and MREC
    // start with none.
    const std::vector<std::string> total{"ad_revenue_total"};
    EXPECT_EQ(c.CustomInterstitialRevenueEventsToFirebase, total);
    EXPECT_EQ(c.CustomRewardedVideoRevenueEventsToFirebase, total);
    EXPECT_EQ(c.CustomAppOpenRevenueEventsToFirebase, total);
    EXPECT_TRUE(c.CustomBannerRevenueEventsToFirebase.empty());
    EXPECT_TRUE(c.CustomMrecRevenueEventsToFirebase.empty());
    EXPECT_EQ(c.RewardedVideoEcpmEventThresholds, (std::vector<int32_t>{100, 500, 1000}));
    EXPECT_EQ(c.RewardedVideoCumulativeRevenueEventThresholds, (std::vector<int32_t>{50, 100, 200, 300, 500}));
    EXPECT_EQ(c.AdImpressionCountEventThresholds, (std::vector<int32_t>{30, 50}));
    EXPECT_EQ(c.MaxEcpmThreshold, 2500);
    EXPECT_EQ(c.FullscreenAdWrapperIntersBeforeForcedRewarded, 2);
}

TEST_F(ZelvarConfigTest, ShippedAssetLoadsAndMarksTheTestDevicesForJson) {
    auto shipped = Engine::Resources::LoadConfig<ZelvarConfig>();
    ASSERT_TRUE(shipped);
    EXPECT_TRUE(shipped->Enabled());
    EXPECT_TRUE(shipped->AutoLoadRewardedVideoAfterInit);
    int json = 0, plain = 0;
    std::string jsonKey;
    // Sorts the remote fields by parser: exactly one is read as JSON and 26 are not, so adding or
    // removing a remote field changes these totals.
    for (const auto& field : RemoteFields::List(RemoteConfigRef::Of(shipped))) {
        if (field.Setting.Parser == Engine::RemoteParser::Json) {
            ++json;
            jsonKey = field.Setting.Key;
        } else {
            ++plain;
        }
        EXPECT_FALSE(field.Setting.UseAsDefault) << field.Name;
    }
    EXPECT_EQ(json, 1);
    EXPECT_EQ(jsonKey, "adsTestDevices");
    EXPECT_EQ(plain, 26);
}

TEST_F(ZelvarConfigTest, EmptyListIsAWarningNamingItsLabel) {
    ZelvarConfig::Validation result;
    // An empty list returns false although it is only a warning, so a caller has to read Type to
    // tell it from an error.
    EXPECT_FALSE(ZelvarConfig::ValidateEcpmEvents({}, result));
    EXPECT_EQ(result.Text, "The list is empty. Thus, eCPM events will not be sent for this ad type.");
    EXPECT_EQ(result.Type, MessageType::Warning);
}

TEST_F(ZelvarConfigTest, MissingEventsAreListedInListOrder) {
    Configure({"ecpmGreaterThan100"});
    ZelvarConfig::Validation result;
    // Only the event for 100 exists, so 1000 and 500 are reported, in the order of the argument
    // and not by size.
    EXPECT_FALSE(ZelvarConfig::ValidateEcpmEvents({1000, 100, 500}, result));
    EXPECT_EQ(result.Text, "These events are missing in Quintrel.Events:\necpmGreaterThan1000\necpmGreaterThan500");
    EXPECT_EQ(result.Type, MessageType::Error);

    ZelvarConfig::Validation ok;
    EXPECT_TRUE(ZelvarConfig::ValidateEcpmEvents({100}, ok));
    EXPECT_TRUE(ok.Text.empty());
    EXPECT_EQ(ok.Type, MessageType::None);
}

TEST_F(ZelvarConfigTest, MissingCountEventsAloneAreAWarningAfterTwoLineBreaks) {
    Configure({"cumulativeRevenueGreaterThan50"});
    ZelvarConfig::Validation result;
    // Each threshold needs two events, here cumulativeRevenueGreaterThan50 and
    // cumulativeRevenueCountGreaterThan50. With only the second missing the result is a warning,
    // and its text keeps the two line breaks that come before the count part.
    EXPECT_FALSE(ZelvarConfig::ValidateCumulativeRevenueEvents({50}, result));
    EXPECT_EQ(result.Text, "\n\nThese events are missing in Quintrel.Events:\ncumulativeRevenueCountGreaterThan50");
    EXPECT_EQ(result.Type, MessageType::Warning);

    // The reverse case: the count event exists and the revenue event does not, which raises the
    // severity to an error.
    Configure({"cumulativeRevenueCountGreaterThan50"});
    ZelvarConfig::Validation revenueMissing;
    EXPECT_FALSE(ZelvarConfig::ValidateCumulativeRevenueEvents({50}, revenueMissing));
    EXPECT_EQ(revenueMissing.Type, MessageType::Error);
}

TEST_F(ZelvarConfigTest, ImpressionCountNamesJoinTheTagAndTheNumber) {
    Configure({"adimpsx30"});
    ZelvarConfig::Validation result;
    EXPECT_FALSE(ZelvarConfig::ValidateAdImpressionCountEventThresholds({30, 50}, result));
    EXPECT_EQ(result.Text, "These events are missing in Quintrel.Events:\nadimpsx50");
    EXPECT_EQ(result.Type, MessageType::Error);
}

}  // namespace

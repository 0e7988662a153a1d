/*
 * Opens the debug panel on a started ads module and checks the rows that the debugger adds under
 * the "Zelvar" category. Value rows are read as display text, and buttons are pressed by name,
 * after which the scripted service's counters and recorded tags show what reached it. Events
 * raised on the fake formats stand for what the service would report, and the rows must follow
 * them. The clock is scripted, so rows that show times and cooldowns have exact expected texts.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/data/DebugPanel.h"
#include "publisher/ads/ZelvarDebugger.h"
#include "tests/publisher/ads/FormatsFixture.h"

namespace AdsTesting {
namespace {

// The panel up, the module ready on the scripted service, the optional part open.
class DebuggerRowsFixture : public FormatsFixture {
protected:
    static Engine::DebugPanel& Panel() { return Engine::DebugPanel::Instance(); }
    // Brings up the panel, then the module, then the debugger, and lets 5.1 seconds pass before it
    // presses the button that opens the optional rows. Tests that depend on time must count those
    // 5.1 seconds in. The fake is returned so that a test can raise events on it.
    std::shared_ptr<FakeFullMediationService> OpenPanel() {
        Panel().Initialize();
        auto fake = ReadyFull();
        Z::ZelvarDebugger::Instance().Initialize();
        Advance(5.1);
        EXPECT_TRUE(Panel().Press("ExpandOptions"));
        return fake;
    }
    // A missing row gives a marker text instead of an empty one, so a check for "" cannot pass
    // just because the row is gone.
    static std::string Shown(const std::string& name) {
        auto option = Panel().Find(name);
        return option ? option->DisplayText() : "<no row " + name + ">";
    }
};

// One expected row. The name also becomes the GoogleTest case name, so it has to be unique and
// made of letters, digits or underscores.
struct RowCase {
    const char* name;
    int priority;
    std::optional<std::string> text;  // none for a button
};

class DebuggerRowTest : public DebuggerRowsFixture, public ::testing::WithParamInterface<RowCase> {};

TEST_P(DebuggerRowTest, RowHasItsPriorityAndValue) {
    const RowCase& c = GetParam();
    OpenPanel();
    auto option = Panel().Find(c.name);
    // Stops here when the row is missing, since the checks below dereference it.
    ASSERT_NE(option, nullptr);
    EXPECT_EQ(option->Category(), "Zelvar");
    EXPECT_EQ(option->SortPriority(), c.priority);
    // TestTag is the one row here that accepts input; buttons too must report themselves as
    // read-only.
    EXPECT_TRUE(option->IsReadOnly() || std::string(c.name) == "TestTag");
    // An empty optional and an empty string mean different things: {} as for BannerDestroy expects
    // a button, while "" as for EcpmInDollar expects a value row that shows nothing yet.
    if (c.text)
        EXPECT_EQ(option->DisplayText(), *c.text);
    else
        EXPECT_EQ(option->Kind(), Engine::DebugOptionKind::Button);
}

// Five seconds after the start at noon: the next-show times set then have passed.
INSTANTIATE_TEST_SUITE_P(
    Rows, DebuggerRowTest,
    ::testing::Values(RowCase{"BannerRetryAttempt", 100, "0"}, RowCase{"AutoLoadBannerAfterInit", 101, "false"},
                      RowCase{"AutoShowBannerAfterLoad", 102, "true"}, RowCase{"BannerIsLoading", 103, "false"},
                      RowCase{"BannerEcpmEventThresholds", 149, "100,500,1000"}, RowCase{"BannerDestroy", 163, {}},
                      RowCase{"AutoLoadInterstitialAfterClose", 202, "true"},
                      RowCase{"FirstInterstitialShowCap", 203, "0"}, RowCase{"InterstitialIsLoaded", 207, "false"},
                      RowCase{"InterstitialIsCapped", 209, "false"},
                      RowCase{"InterstitialCooldown", 210, "0"},  // never negative
                      RowCase{"InterstitialNextShowTime", 211, "12/26/2026 12:00:00"},
                      RowCase{"InterstitialCumulativeRevenueEventThresholds", 250, "50,100,200,300,500"},
                      RowCase{"RewardedVideoIsShowing", 305, "false"}, RowCase{"RewardedVideoShow", 361, {}},
                      RowCase{"AppOpenRetryAttempt", 400, "0"}, RowCase{"AutoLoadAppOpenAfterInit", 402, "false"},
                      RowCase{"AppOpenShowCap", 405, "0"}, RowCase{"IsShowing", 408, "false"},
                      RowCase{"NextShowTime", 411, "12/26/2026 12:00:00"}, RowCase{"EcpmInDollar", 448, ""},
                      RowCase{"Show", 461, {}}, RowCase{"AutoLoadMrecAfterInit", 501, "false"},
                      RowCase{"MrecSource", 540, ""}, RowCase{"MrecHide", 562, {}}, RowCase{"TestTag", 600, ""},
                      RowCase{"ClearTestTag", 601, {}}, RowCase{"FirstSession", 602, "true"},
                      RowCase{"MaxEcpmThreshold", 609, "2500"},
                      RowCase{"OpenMediationDebuggerOnTestDevices", 617, "false"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(DebuggerRowsFixture, EveryRowHasALabelOfItsOwn) {
    OpenPanel();
    std::vector<std::string> names;
    for (auto& option : Panel().OptionsIn("Zelvar")) names.push_back(option->Name());
    // Sorting a copy puts equal names side by side, so adjacent_find reaching the end proves that
    // no name occurs twice. Uniqueness matters because Find and Press address a row by its name
    // alone.
    std::vector<std::string> sorted = names;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(std::adjacent_find(sorted.begin(), sorted.end()), sorted.end());
    // The app-open block has no format prefix where the other blocks have one.
    EXPECT_THAT(names, ::testing::IsSupersetOf({"IsCapped", "Cooldown", "Source", "Revenue", "Load", "Show",
                                                "InterstitialSource", "RewardedVideoEcpm", "MrecEcpmInDollar"}));
    // The rewarded video has no hide button, unlike the MREC block.
    EXPECT_THAT(names, ::testing::Not(::testing::Contains("RewardedVideoHide")));
}

TEST_F(DebuggerRowsFixture, LastRecordViewsFillFromTheFacadesEvents) {
    auto fake = OpenPanel();
    EXPECT_EQ(Shown("InterstitialSource"), "");
    auto ad = std::make_shared<Z::AdDTO>();
    ad->Source = "network-a";
    ad->Id = "unit-i";
    ad->Tag = "level_end";
    ad->CreativeId = "creative-7";
    ad->WaterfallLatency = 250;
    // The duration row shows the difference of the two times, so 1.5 seconds between start and end
    // reads "1.5".
    ad->EndLoadingTime = ad->StartLoadingTime.AddSeconds(1.5);
    fake->interstitial->AdDataObtained.Raise(ad);
    auto revenue = std::make_shared<Z::AdRevenueDTO>();
    // The eCPM rows follow from this one impression: 0.0125 times 1000 is 12.5 dollars per mille,
    // and times 100 is 1250 cents. The plain eCPM row shows cents and the InDollar row shows
    // dollars.
    revenue->Revenue(0.0125);
    fake->interstitial->RevenueDataObtained.Raise(ad, revenue);
    EXPECT_EQ(Shown("InterstitialSource"), "network-a");
    EXPECT_EQ(Shown("InterstitialId"), "unit-i");
    EXPECT_EQ(Shown("InterstitialTag"), "level_end");
    EXPECT_EQ(Shown("InterstitialCreativeId"), "creative-7");
    EXPECT_EQ(Shown("InterstitialLoadingDuration"), "1.5");
    EXPECT_EQ(Shown("InterstitialWaterfallLatency"), "250");
    EXPECT_EQ(Shown("InterstitialRevenue"), "0.0125");
    EXPECT_EQ(Shown("InterstitialEcpm"), "1250");
    EXPECT_EQ(Shown("InterstitialEcpmInDollar"), "12.5");
    EXPECT_EQ(Shown("Source"), "") << "the app-open block keeps its own";
    // A revenue record of the app-open ad alone fills only its revenue views.
    fake->appOpen->RevenueDataObtained.Raise(ad, revenue);
    EXPECT_EQ(Shown("Revenue"), "0.0125");
    EXPECT_EQ(Shown("Source"), "");
}

TEST_F(DebuggerRowsFixture, ShowButtonsPassTheTestTag) {
    auto fake = OpenPanel();
    // Pressed before a test tag is set, so the banner must receive no tag at all rather than an
    // empty string.
    ASSERT_TRUE(Panel().Press("BannerShow"));
    ASSERT_TRUE(Panel().Find("TestTag")->SetFromText("debug_tag"));
    ASSERT_TRUE(Panel().Press("InterstitialShow"));
    ASSERT_TRUE(Panel().Press("RewardedVideoShow"));
    // Clearing brings back the untagged state: the app-open show that follows gets nullopt, while
    // the two shows before it got "debug_tag".
    ASSERT_TRUE(Panel().Press("ClearTestTag"));
    ASSERT_TRUE(Panel().Press("Show"));
    EXPECT_EQ(fake->banner->tags, (std::vector<std::optional<std::string>>{std::nullopt}));
    EXPECT_EQ(fake->interstitial->tags, (std::vector<std::optional<std::string>>{"debug_tag"}));
    EXPECT_EQ(fake->rewarded->tags, (std::vector<std::optional<std::string>>{"debug_tag"}));
    EXPECT_EQ(fake->appOpen->tags, (std::vector<std::optional<std::string>>{std::nullopt}));
    // Closing with false means that the reward was not earned, and the debugger's show button logs
    // that outcome as aborted.
    fake->rewarded->Closed.Raise(false);
    EXPECT_TRUE(Logged("Rewarded Video aborted"));
}

TEST_F(DebuggerRowsFixture, ButtonsReachTheFacades) {
    auto fake = OpenPanel();
    ASSERT_TRUE(Panel().Press("MrecLoad"));
    ASSERT_TRUE(Panel().Press("MrecShow"));
    // Has to be read before the hide and destroy presses below, which end the showing.
    EXPECT_EQ(Shown("MrecIsShowing"), "true");
    ASSERT_TRUE(Panel().Press("MrecHide"));
    ASSERT_TRUE(Panel().Press("MrecDestroy"));
    // The button without a prefix belongs to the app-open block, as the load count at the end
    // confirms.
    ASSERT_TRUE(Panel().Press("Load"));
    EXPECT_EQ(fake->mrec->loads, 1);
    EXPECT_EQ(fake->mrec->hides, 1);
    EXPECT_EQ(fake->mrec->destroys, 1);
    EXPECT_EQ(fake->appOpen->loads, 1);
}

TEST_F(DebuggerRowsFixture, CapViewsFollowTheCap) {
    Config().InterstitialShowCap = 60;
    auto fake = OpenPanel();
    // The close starts the cap. It comes about 5 seconds after noon, so 60 seconds later is
    // 12:01:05, and after 30 more seconds half of the wait is left.
    fake->interstitial->Closed.Raise(true);
    Advance(30);
    EXPECT_EQ(Shown("InterstitialIsCapped"), "true");
    EXPECT_EQ(Shown("InterstitialCooldown"), "30");
    EXPECT_EQ(Shown("InterstitialNextShowTime"), "12/26/2026 12:01:05");
}

TEST_F(DebuggerRowsFixture, EmptyThresholdListShowsEmptyText) {
    // Emptied before the panel opens; the row must still exist and show an empty text, not the
    // marker that Shown gives for a missing row.
    Config().MrecEcpmEventThresholds.clear();
    OpenPanel();
    EXPECT_EQ(Shown("MrecEcpmEventThresholds"), "");
}

}  // namespace
}  // namespace AdsTesting

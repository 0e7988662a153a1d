#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "engine/data/Resources.h"
#include "game/Scripts/Data/PlayerData.h"
#include "game/Scripts/Managers/AdvertisementManager.h"
#include "game/Scripts/Managers/AnalyticsManager.h"
#include "game/Scripts/Managers/GameManager.h"
#include "game/Scripts/Managers/LevelAddressManager.h"
#include "game/Scripts/Managers/LevelManager.h"
#include "platform/sdk/gadsme/GadsmeSDK.h"
#include "publisher/ads/BannerAd.h"
#include "publisher/ads/InterstitialAd.h"
#include "publisher/ads/RewardedVideoAd.h"
#include "publisher/ads/Zelvar.h"
#include "publisher/analytics/QuintrelConfig.h"
#include "tests/game/GameFixture.h"
#include "tests/publisher/ads/RecordingAnalytics.h"

namespace {

using namespace PelliquinStudio::Scripts;
using AdsTesting::Param;
using Data::PlayerData;
using OrvendellGames::Utilities::AnalyticsValue;
namespace Q = OrvendellGames::QuintrelModule;
namespace Z = OrvendellGames::ZelvarModule;

// The shipped game scene with analytics back ends that record what the game sends them.
class GlueTest : public GameTesting::GameFixture {
protected:
    // The back ends are registered before the scene is built, so they are in place for anything
    // its managers send at start. Both recorders take the same journal, which keeps their calls in
    // one sequence. The result can be null, so callers wrap the call in ASSERT_TRUE.
    GameManager* Scene(bool withServices = true) {
        if (withServices) {
            Q::Quintrel::RegisterService(std::make_shared<AdsTesting::RecordingFirebase>(journal));
            Q::Quintrel::RegisterService(std::make_shared<AdsTesting::RecordingAdjust>(journal));
        }
        StartLocalization("en");
        hub = BuildGameScene();
        return hub;
    }
    AdsTesting::Journal journal;
    GameManager* hub = nullptr;
};

// One row of the game's analytics table: the signal, the number saved when it arrives, and what
// reaches the two back ends, in order, with the analytics event's parameter and the log line.
struct AnalyticsRow {
    std::string Name;
    // Gets both managers, though each row uses just one; the test passes them in after the scene
    // is built.
    std::function<void(LevelManager&, LevelAddressManager&)> Raise;
    // The complete list of names in order, each with its back end as prefix.
    std::vector<std::string> Sent;
    // Key of the single parameter that the row's Firebase event carries.
    std::string Parameter;
    AnalyticsValue Value;
    // Text looked for in the log; an empty string skips the check.
    std::string Log;
    friend void PrintTo(const AnalyticsRow& r, std::ostream* os) { *os << r.Name; }
};

class AnalyticsTableTest : public GlueTest, public testing::WithParamInterface<AnalyticsRow> {};

TEST_P(AnalyticsTableTest, EachSignalSendsItsEventsWithTheirParametersInTheTablesOrder) {
    // Saved before the signal is raised, because the normal-level rows build their names and
    // values from it: 7 gives "level7_start" and a Level parameter of 7.
    PlayerData::CurrentLevelId(7);
    ASSERT_TRUE(Scene() && hub->AnalyticsManager && hub->LevelManager && hub->LevelAddressManager);
    // Drops whatever was sent while the scene was built, so the exact comparison below sees the
    // signal's events alone.
    journal.Calls.clear();
    GetParam().Raise(*hub->LevelManager, *hub->LevelAddressManager);
    ASSERT_EQ(journal.Names(), GetParam().Sent);
    for (const auto& sent : journal.Calls) {
        // rfind with position 0 matches only at the start of the name, so this tells the back ends
        // apart by prefix.
        if (sent.What.rfind("Firebase:", 0) == 0) {
            // A fatal check, as the pointer is dereferenced on the next line.
            ASSERT_TRUE(sent.Parameters);
            EXPECT_EQ(sent.Parameters->Count(), 1u);
            EXPECT_EQ(Param(sent, GetParam().Parameter), GetParam().Value);
        } else {
            EXPECT_FALSE(sent.Parameters) << "attribution events go without parameters";
        }
    }
    if (!GetParam().Log.empty()) {
        EXPECT_TRUE(Engine::Log::Contains(GetParam().Log)) << GetParam().Log;
    }
}

// Normal levels send to Adjust first and carry the level as an int32_t; special and hard levels
// send to Firebase first and carry a string. Raise(2, 3), for example, becomes "2_3" in the
// parameter and "chapter_2_index_3" in the Adjust name. The two fallback rows reach Firebase
// alone: their 7 is both the first argument and the saved level, and 358 shows up in neither the
// name nor the parameter.
const AnalyticsRow kAnalyticsRows[] = {
    {"LevelStarted",
     [](LevelManager& l, LevelAddressManager&) { l.OnNormalLevelStartedNotif.Raise(); },
     {"Adjust:level7_start", "Firebase:Level_Start"},
     "Level",
     int32_t{7},
     "analyticsevent level7_start"},
    {"LevelFinished",
     [](LevelManager& l, LevelAddressManager&) { l.OnNormalLevelFinishedNotif.Raise(); },
     {"Adjust:level7_complete", "Firebase:Level_Complete"},
     "Level",
     int32_t{7},
     "firename eventname : Level_Complete"},
    {"HintUsed",
     [](LevelManager& l, LevelAddressManager&) { l.OnNormalLevelHintUsed.Raise(); },
     {"Adjust:level7_hint", "Firebase:Hint_Used"},
     "Level",
     int32_t{7},
     "adjust eventname : level7_hint"},
    {"SpecialLevelStarted",
     [](LevelManager& l, LevelAddressManager&) { l.OnSpecialLevelStartedNotif.Raise(2, 3); },
     {"Firebase:special_level_chapter_started", "Adjust:special_level_chapter_2_index_3_start"},
     "SpecialLevel_",
     "2_3",
     "special level started"},
    {"SpecialLevelCompleted",
     [](LevelManager& l, LevelAddressManager&) { l.OnSpecialLevelCompletedNotif.Raise(2, 3); },
     {"Firebase:special_level_chapter_complete", "Adjust:special_level_chapter_2_index_3_completed"},
     "SpecialLevel_",
     "2_3",
     "special level completed"},
    {"SpecialLevelHintUsed",
     [](LevelManager& l, LevelAddressManager&) { l.OnSpecialLevelHintUsedNotif.Raise(2, 3); },
     {"Firebase:special_level_hint_used", "Adjust:special_level_chapter_2_index_3_hint_used"},
     "SpecialLevel_",
     "2_3",
     "special level hint used"},
    {"HardLevelStarted",
     [](LevelManager& l, LevelAddressManager&) { l.OnHardLevelStarted.Raise(4); },
     {"Firebase:hard_level_started", "Adjust:hard_level4_start"},
     "HardLevel_",
     "4",
     "hard_level4_start"},
    {"HardLevelCompleted",
     [](LevelManager& l, LevelAddressManager&) { l.OnHardLevelCompleted.Raise(4); },
     {"Firebase:hard_level_completed", "Adjust:hard_level4_finished"},
     "HardLevel_",
     "4",
     "hard level completed"},
    {"HardLevelHintUsed",
     [](LevelManager& l, LevelAddressManager&) { l.OnHardLevelHintUsedNotif.Raise(4); },
     {"Firebase:hard_level_hint_used", "Adjust:hard_level4_hint_used"},
     "HardLevel_",
     "4",
     "hard level hint used"},
    {"FallbackLevelLoaded",
     [](LevelManager&, LevelAddressManager& a) { a.OnResourceLevelLoaded.Raise(7, 358); },
     {"Firebase:Resources_Level_Tried_To_Load"},
     "Level",
     int32_t{7},
     ""},
    {"FallbackLevelFailed",
     [](LevelManager&, LevelAddressManager& a) { a.OnResourceLevelFailedToLoad.Raise(7, 358); },
     {"Firebase:Resources_Level_Failed_To_Load"},
     "Level",
     int32_t{7},
     ""},
};
// The row's Name becomes part of the test name, so it must be unique in the table and made of
// letters and digits.
INSTANTIATE_TEST_SUITE_P(Glue, AnalyticsTableTest, testing::ValuesIn(kAnalyticsRows),
                         [](const auto& info) { return info.param.Name; });

TEST_F(GlueTest, TheAttributionEventGoesOutUnderItsGeneralTokenFromTheModulesTable) {
    auto config = Engine::Resources::LoadConfig<Q::QuintrelConfig>();
    ASSERT_TRUE(config);
    Q::Models::AnalyticsEvent entry;
    entry.token = "lvl7_begin";
    // The key is the general event name that the game builds for level 7, and the token is what
    // Adjust gets in its place. The entry is added before the scene is built, and the test relies
    // on the module reading this same config object.
    config->events.Add("level7_start", entry);
    PlayerData::CurrentLevelId(7);
    ASSERT_TRUE(Scene());
    journal.Calls.clear();
    hub->LevelManager->OnNormalLevelStartedNotif.Raise();
    // For a normal level start Adjust comes before Firebase, so the first name is the attribution
    // event.
    EXPECT_EQ(journal.Names().front(), "Adjust:lvl7_begin");
}

TEST_F(GlueTest, WithoutRegisteredBackEndsTheSignalsSendNothingAndStillLog) {
    // With no back end registered the journal would stay empty even if nobody listened, so the log
    // line at the end is what proves that the signal was handled.
    ASSERT_TRUE(Scene(false));
    hub->LevelManager->OnNormalLevelFinishedNotif.Raise();
    hub->LevelManager->OnHardLevelStarted.Raise(1);
    hub->Advertisements->AdRevenueTotal(std::make_shared<Z::AdDTO>(), std::make_shared<Z::AdRevenueDTO>());
    EXPECT_TRUE(journal.Calls.empty());
    EXPECT_TRUE(Engine::Log::Contains("firename eventname : Level_Complete"));
}

TEST_F(GlueTest, AGoneAnalyticsManagerHearsNoMore) {
    ASSERT_TRUE(Scene());
    Engine::Destroy(hub->AnalyticsManager->gameObject());
    // A frame passes after Destroy and the journal is cleared after that, so only a subscription
    // that outlived the manager could still write an entry.
    Step(kFrame);
    journal.Calls.clear();
    hub->LevelManager->OnNormalLevelStartedNotif.Raise();
    EXPECT_TRUE(journal.Calls.empty());
}

TEST_F(GlueTest, WatchedRewardedVideosAreCountedAndUnwatchedOnesChangeNothing) {
    ASSERT_TRUE(Scene());
    int claimed = 0;
    hub->Advertisements->OnRewardedVideoClaimed.Add([&claimed] { ++claimed; });
    auto& rewarded = Z::Zelvar::RewardedVideo();
    // The argument says whether the video was watched to its end: false gives just a log line,
    // true adds one to the saved count and raises the claimed signal.
    rewarded.Closed.Raise(false);
    EXPECT_EQ(PlayerData::WatchedRewardedCount(), 0);
    EXPECT_TRUE(Engine::Log::Contains("rewarded video not completed"));
    rewarded.Closed.Raise(true);
    rewarded.Closed.Raise(true);
    EXPECT_EQ(PlayerData::WatchedRewardedCount(), 2);
    EXPECT_EQ(claimed, 2);
    EXPECT_TRUE(Engine::Log::Contains("rewarded watched 2 times"));
    // Interstitials have a counter of their own, so one closing gives 1 and not 3.
    Z::Zelvar::Interstitial().Closed.Raise(true);
    EXPECT_EQ(PlayerData::WatchedInterstatialCount(), 1);
    EXPECT_TRUE(Engine::Log::Contains("interstatial watched 1 times"));
}

// One paid impression: its format and eCPM, and whether each revenue event goes out.
struct RevenueRow {
    std::string Name;
    // A function and not a reference, so the facade is looked up when the test runs and not while
    // the table is being initialized.
    std::function<Z::IAd&()> Facade;
    std::string Format;
    double EcpmInDollars;
    // Whether the Firebase AdRevenue_Total event is expected.
    bool Total;
    // Whether the Adjust cpm10 event is expected, which takes a rewarded ad with an eCPM above 10
    // dollars.
    bool Cpm10;
    friend void PrintTo(const RevenueRow& r, std::ostream* os) { *os << r.Name; }
};

class RevenueTest : public GlueTest, public testing::WithParamInterface<RevenueRow> {};

TEST_P(RevenueTest, PaidImpressionsGiveTheGamesRevenueEvents) {
    ASSERT_TRUE(Scene());
    journal.Calls.clear();
    auto ad = std::make_shared<Z::AdDTO>();
    ad->Format = GetParam().Format;
    auto revenue = std::make_shared<Z::AdRevenueDTO>();
    // The record takes the eCPM in hundredths of a dollar: 10.5 goes in as 1050.
    revenue->Ecpm(GetParam().EcpmInDollars * 100);
    GetParam().Facade().RevenueDataObtained.Raise(ad, revenue);
    const auto totals = journal.Starting("Firebase:AdRevenue_Total");
    // Fatal, because the first entry is read below when one is expected.
    ASSERT_EQ(totals.size(), GetParam().Total ? 1u : 0u);
    if (GetParam().Total) {
        EXPECT_EQ(Param(totals[0], "currency"), AnalyticsValue("USD"));
        EXPECT_EQ(Param(totals[0], "value"), AnalyticsValue(revenue->Revenue()));
    }
    const auto cpm = journal.Starting("Adjust:ECPM:cpm10_rewardedad");
    ASSERT_EQ(cpm.size(), GetParam().Cpm10 ? 1u : 0u);
    if (GetParam().Cpm10) {
        // Adjust gets the revenue and the currency as plain arguments in this order, where
        // Firebase gets them as named parameters.
        EXPECT_EQ(cpm[0].Arguments, (std::vector<AnalyticsValue>{revenue->Revenue(), "USD"}));
    }
}

// The first two rows stand on either side of the bound, which is exclusive: 10.5 sends the cpm10
// event and 10 does not. The interstitial at 50 shows that a high eCPM is not enough without a
// rewarded ad, and the banner sends neither event.
const RevenueRow kRevenueRows[] = {
    {"RewardedAboveTen", []() -> Z::IAd& { return Z::Zelvar::RewardedVideo(); }, "REWARDED", 10.5, true,
     true},
    {"RewardedAtTen", []() -> Z::IAd& { return Z::Zelvar::RewardedVideo(); }, "REWARDED", 10, true, false},
    {"InterstitialAboveTen", []() -> Z::IAd& { return Z::Zelvar::Interstitial(); }, "INTER", 50, true, false},
    {"Banner", []() -> Z::IAd& { return Z::Zelvar::Banner(); }, "BANNER", 50, false, false},
};
INSTANTIATE_TEST_SUITE_P(Glue, RevenueTest, testing::ValuesIn(kRevenueRows),
                         [](const auto& info) { return info.param.Name; });

TEST_F(GlueTest, RevenueWithoutItsRecordsIsSkipped) {
    ASSERT_TRUE(Scene());
    journal.Calls.clear();
    // Both records missing first, then only the revenue; in either case the handler has to return
    // before it reads them.
    Z::Zelvar::RewardedVideo().RevenueDataObtained.Raise(nullptr, nullptr);
    Z::Zelvar::RewardedVideo().RevenueDataObtained.Raise(std::make_shared<Z::AdDTO>(), nullptr);
    EXPECT_TRUE(journal.Calls.empty());
}

TEST_F(GlueTest, TheInGameAdvertisingClientGetsTheMainCameraAndStarts) {
    ASSERT_TRUE(Scene());
    EXPECT_EQ(Platform::Sdk::GadsmeSDK::MainCamera(), hub->Advertisements->MainCamera());
    // A count of exactly one also means that the SDK's call record starts empty for this test.
    EXPECT_EQ(Platform::Sdk::GadsmeSDK::Instance().Calls().Count("SetMainCamera"), 1u);
    EXPECT_EQ(Platform::Sdk::GadsmeSDK::Instance().Calls().Count("Init"), 1u);
}

}  // namespace

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <ostream>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "app/autoplay/AutoplayDriver.h"
#include "app/autoplay/HardLevelStrategy.h"
#include "app/autoplay/SpecialLevelStrategy.h"
#include "app/boot/Boot.h"
#include "engine/media/AudioRecorder.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/ui/CanvasGroup.h"
#include "game/Scripts/Behaviours/LevelBehaviour.h"
#include "game/Scripts/Controllers/InputController.h"
#include "game/Scripts/Data/PlayerData.h"
#include "game/Scripts/Managers/AdvertisementManager.h"
#include "game/Scripts/Managers/GameManager.h"
#include "game/Scripts/Managers/LevelManager.h"
#include "game/Scripts/Managers/UIManager.h"
#include "game/Scripts/UI/CrossPromoPanel.h"
#include "platform/sdk/adjust/Adjust.h"
#include "platform/sdk/applovin/Applovin.h"
#include "platform/sdk/firebase-analytics/FirebaseAnalytics.h"
#include "publisher/ads/RewardedVideoAd.h"
#include "publisher/ads/Zelvar.h"
#include "publisher/analytics/IAdjustAnalyticsService.h"
#include "publisher/analytics/QuintrelUtility.h"
#include "tests/app/boot/BootFixture.h"

namespace {

using App::Boot;
using App::Autoplay::AutoplayDriver;
using PelliquinStudio::Scripts::GameManager;
using PelliquinStudio::Scripts::InputController;
using PelliquinStudio::Scripts::Data::PlayerData;
using Strings = std::vector<std::string>;
namespace Q = OrvendellGames::QuintrelModule;

// The shipped game as `pelliquin --fast` runs it, played by the autoplay driver.
class ShippedLevelsE2ETest : public BootTesting::BootFixture {
protected:
    // Boots the shipped content and runs until the first level is placed; `saved` runs once the
    // boot has opened the settings store, before the game scene.
    bool BootToTheFirstLevel(const std::function<void()>& saved = {}) {
        Boot::Options options = Options();
        options.SimulationDir.clear();
        const Boot::Result result = Boot::Start(*world, options);
        if (!result.Ok()) return false;
        if (saved) saved();
        return RunUntil([] { return Boot::GameStarted(); }, 120 * 60);
    }
    bool RunUntil(const std::function<bool()>& done, int frames) {
        for (int frame = 0; frame < frames; ++frame) {
            if (done()) return true;
            Boot::StepFast(*world);
        }
        return done();
    }
    // Levels played by the driver until it is done (bounded); its lines are kept. `screens` are
    // asked before the driver's own screen strategies.
    bool Autoplay(int levels, int frames = 120 * 600, const std::vector<std::shared_ptr<App::Autoplay::ScreenStrategy>>& screens = {}) {
        AutoplayDriver driver(levels, [this](const std::string& line) { lines.push_back(line); });
        for (const auto& screen : screens) driver.AddScreenStrategyFirst(screen);
        for (int frame = 0; frame < frames && !driver.Done(); ++frame) {
            driver.Tick();
            Boot::StepFast(*world);
        }
        EXPECT_FALSE(driver.Failed()) << driver.Failure();
        finished += driver.LevelsFinished();
        return driver.Done() && !driver.Failed();
    }
    static PelliquinStudio::Scripts::LevelManager* Levels() {
        GameManager* hub = GameManager::Instance();
        return hub ? hub->LevelManager.Get() : nullptr;
    }
    static Strings Starting(const Strings& all, const std::string& prefix) {
        Strings out;
        for (const auto& line : all)
            if (line.rfind(prefix, 0) == 0) out.push_back(line);
        return out;
    }
    // The driver's level starts and the lines holding `mark`, each without its parenthesis.
    Strings Road(const std::string& mark) const {
        Strings road;
        for (const auto& line : lines)
            if (line.find(" starts: ") != std::string::npos || (!mark.empty() && line.find(mark) != std::string::npos))
                road.push_back(line.substr(0, line.find(" (")));
        return road;
    }
    // The hints the driver asked for in each level it started, in order.
    std::vector<int> HintsPerLevel() const {
        std::vector<int> hints;
        for (const auto& line : lines) {
            if (line.find(" starts: ") != std::string::npos) hints.push_back(0);
            if (line == "autoplay:   hint" && !hints.empty()) ++hints.back();
        }
        return hints;
    }
    // The decision levels all completed, so no decision level is offered on the way.
    static void EveryDecisionLevelPlayed() {
        Engine::PlayerPrefs::SetString("DecisionLevelsSaveData", R"({"levelSaveDataAsIndex":{"0":2},"skinSaveIndex":0})");
    }
    // The main levels a decision level interrupted: each starts again once the decision level is won.
    std::set<int> InterruptedLevels() const {
        std::set<int> levels;
        for (const auto& line : lines) {
            const std::string head = "autoplay: level ";
            if (line.rfind(head, 0) == 0 && line.find(" starts: DecisionLevel") != std::string::npos)
                levels.insert(std::stoi(line.substr(head.size())));
        }
        return levels;
    }
    // The rewarded choices pressed in decision levels, each with its video.
    size_t RewardedChoicesWatched() const {
        size_t n = 0;
        for (const auto& line : lines)
            if (line.find("decision level: ") != std::string::npos && line.find(": the rewarded choice, with its video") != std::string::npos) ++n;
        return n;
    }
    Strings lines;
    int finished = 0;
};

// The whole shipped series, as the remote level order names it: every level is solved where the
// hint points, the saved counter ends past the last, the game counts as completed, and the
// analytics stream holds each level's start, hint and finish in order, to both back ends.
TEST_F(ShippedLevelsE2ETest, TheAutoplayPlaysTheShippedSeriesAndTheAnalyticsStreamFollowsIt) {
    ASSERT_TRUE(BootToTheFirstLevel());
    ASSERT_TRUE(Levels());
    const int series = Levels()->TotalLevelCount() - 1;
    ASSERT_GE(series, 12);
    ASSERT_TRUE(Autoplay(series));
    EXPECT_EQ(finished, series);
    EXPECT_EQ(PlayerData::CurrentLevelId(), series + 1);
    EXPECT_EQ(PlayerData::IsGameCompleted(), 1) << "the last level played is the order's last";
    // Between the levels the player passed the level-end screens: the offer of a hard level after
    // every tenth declined, the win panel's next after the others.
    const int offers = (series - 1) / 10;
    EXPECT_EQ(Starting(lines, "autoplay:   level end: hard level declined (tap at ").size(), size_t(offers));
    EXPECT_EQ(Starting(lines, "autoplay:   level end: next (tap at ").size(), size_t(series - 1 - offers));
    // The decision levels offered on the way are played; the main level each interrupted starts again.
    const std::set<int> interrupted = InterruptedLevels();
    EXPECT_FALSE(interrupted.empty());
    for (int n = 1; n <= series; ++n)
        EXPECT_EQ(Starting(lines, "autoplay: level " + std::to_string(n) + " starts: Level" +
                                      std::to_string(Levels()->LevelFileNumberFor(n)) + "(Clone)")
                      .size(),
                  interrupted.count(n) ? 2u : 1u)
            << "level " << n;

    // Per level: its start, one hint event for each hint it asked for (the first level starts its
    // own) and its finish; attribution events under the tokens of the analytics module's table
    // (the name itself for a name it lacks).
    std::vector<int> hints(static_cast<size_t>(series) + 1, 0);
    hints[1] = 1;
    for (int n = 0; const auto& line : lines) {
        if (line.rfind("autoplay: level ", 0) == 0 && line.find(" starts: ") != std::string::npos)
            n = std::stoi(line.substr(std::string("autoplay: level ").size()));
        if (line == "autoplay:   hint") ++hints[static_cast<size_t>(n)];
    }
    Strings analytics, attribution;
    for (int n = 1; n <= series; ++n) {
        const std::string level = "(Level=" + std::to_string(n) + ")", name = "level" + std::to_string(n);
        auto token = [&](const char* event) {
            return "TrackEvent(token=\"" +
                   Q::QuintrelUtility::GetToken<Q::IAdjustAnalyticsService>(name + event) + "\")";
        };
        for (size_t start = 0; start < (interrupted.count(n) ? 2u : 1u); ++start) {
            analytics.push_back("LogEvent Level_Start" + level);
            attribution.push_back(token("_start"));
        }
        for (int h = 0; h < hints[static_cast<size_t>(n)]; ++h) {
            analytics.push_back("LogEvent Hint_Used" + level);
            attribution.push_back(token("_hint"));
        }
        analytics.push_back("LogEvent Level_Complete" + level);
        attribution.push_back(token("_complete"));
    }
    Strings levelEvents;
    for (const auto& line : Platform::Sdk::FirebaseAnalytics::Instance().TraceLines())
        if (line.find("(Level=") != std::string::npos) levelEvents.push_back(line);
    EXPECT_EQ(levelEvents, analytics);
    // The trivia chapters offered on the way are played too: each rewarded video (a second chance,
    // or the timed event's reward that a long enough series reaches) sends its revenue between the
    // level events.
    Strings levelAttribution, revenue;
    for (const auto& line : Starting(Platform::Sdk::Adjust::Instance().TraceLines(), "TrackEvent("))
        (line.find("revenue=") == std::string::npos ? levelAttribution : revenue).push_back(line);
    EXPECT_EQ(levelAttribution, attribution);
    EXPECT_EQ(revenue.size(), Starting(lines, "autoplay:   trivia: wrong; a second chance with the video").size() +
                                  Starting(lines, "autoplay:   timed event: reward taken with its video").size() +
                                  Starting(lines, "autoplay:   decision level: a second chance with the video").size() +
                                  RewardedChoicesWatched());
    Strings chapters;
    for (const auto& line : Platform::Sdk::FirebaseAnalytics::Instance().TraceLines())
        if (line.find(" Chapter") != std::string::npos) chapters.push_back(line);
    EXPECT_EQ(chapters, (Strings{"LogEvent Chapter1_Started()", "LogEvent Chapter1_Completed()", "LogEvent Chapter2_Started()",
                                 "LogEvent Chapter2_Completed()", "LogEvent Chapter3_Started()", "LogEvent Chapter3_Completed()"}));

    // The mechanics sounded: taps on the tap levels, differences on the find-the-difference levels,
    // rubbing on the erase levels, drops on the drag levels, the lens on the X-ray levels, strokes on
    // the draw levels.
    std::vector<std::string> clips;
    for (const auto& record : world->Service<Engine::AudioRecorder>().Records())
        if (record.source == "MechanicSound" && record.played) clips.push_back(record.clip);
    EXPECT_NE(std::find(clips.begin(), clips.end(), "Tap"), clips.end());
    EXPECT_NE(std::find(clips.begin(), clips.end(), "FindDifference"), clips.end());
    EXPECT_NE(std::find(clips.begin(), clips.end(), "Erase"), clips.end());
    EXPECT_NE(std::find(clips.begin(), clips.end(), "Drag"), clips.end());
    EXPECT_NE(std::find(clips.begin(), clips.end(), "Xray"), clips.end());
    EXPECT_NE(std::find(clips.begin(), clips.end(), "Draw"), clips.end());
}

// The glue's rewarded request (the decision levels' road): the video shows with the caller's tag,
// each watched video is counted, and the success callback runs only while its caller lives.
TEST_F(ShippedLevelsE2ETest, ARewardedRequestsCallbackIsBoundToItsCaller) {
    ASSERT_TRUE(BootToTheFirstLevel());
    auto& rewarded = OrvendellGames::ZelvarModule::Zelvar::RewardedVideo();
    PelliquinStudio::Scripts::AdvertisementManager* ads = GameManager::Instance()->Advertisements.Get();
    ASSERT_TRUE(ads);
    int granted = 0;
    for (const bool callerStays : {false, true}) {
        SCOPED_TRACE(callerStays ? "the caller stays" : "the caller goes");
        ASSERT_TRUE(RunUntil([&] { return rewarded.IsLoaded(); }, 120 * 30));
        const int watched = PlayerData::WatchedRewardedCount();
        Engine::GameObject* caller = Engine::GameObject::Create("DecisionLevel");
        ads->ShowRewarded(
            caller, [&granted] { ++granted; }, "AnimalLevelSkinRewardedClick");
        if (!callerStays) Engine::Destroy(caller);
        ASSERT_TRUE(RunUntil([&] { return PlayerData::WatchedRewardedCount() == watched + 1; }, 120 * 60));
        EXPECT_EQ(granted, callerStays ? 1 : 0);
    }
    const auto shows = Platform::Sdk::Applovin::Instance().Calls().Calls("ShowRewardedAd");
    ASSERT_FALSE(shows.empty());
    EXPECT_EQ(shows.back().Arg("placement"), "AnimalLevelSkinRewardedClick");
}

// How the mediation client answers the show of a rewarded video the player chose for the hard
// level, and whether the hard level follows.
struct RewardedRoad {
    std::string Name;
    Platform::Sdk::AnswerPlan Show;
    bool HardLevelFollows;
    bool NoticeShown;  // the ads-not-ready notice, which holds input until the player closes it
    friend void PrintTo(const RewardedRoad& r, std::ostream* os) { *os << r.Name; }
};

class RewardedVideoE2ETest : public ShippedLevelsE2ETest, public testing::WithParamInterface<RewardedRoad> {};

TEST_P(RewardedVideoE2ETest, AVideoAnsweredLateFailedOrNeverLeavesTheLevelPlayable) {
    ASSERT_TRUE(BootToTheFirstLevel(
        [] { PlayerData::CurrentLevelId(11); }));  // a hard level is offered from level 11 on
    auto& rewarded = OrvendellGames::ZelvarModule::Zelvar::RewardedVideo();
    ASSERT_TRUE(RunUntil([&] { return rewarded.IsLoaded(); }, 120 * 30));
    Platform::Sdk::Applovin::Instance().SetAnswer("ShowRewardedAd", GetParam().Show);
    Levels()->BossLevelSelected(false);  // the hard-level offer's choice
    Boot::StepFast(*world);
    EXPECT_EQ(InputController::IsInputDeactivated(), GetParam().NoticeShown);
    ASSERT_TRUE(Autoplay(1)) << "the level in play still solves";
    EXPECT_EQ(Starting(lines, "autoplay:   ads not ready: notice closed").size(), GetParam().NoticeShown ? 1u : 0u);
    EXPECT_EQ(PlayerData::CurrentLevelId(), 12);
    if (!GetParam().HardLevelFollows) {
        EXPECT_EQ(PlayerData::InBossLevel(), 0);
        return;
    }
    ASSERT_TRUE(RunUntil([] { return PlayerData::InBossLevel() == 1; }, 120 * 60))
        << "the late video's reward starts it";
    ASSERT_TRUE(RunUntil(
        [] {
            return Levels()->CurrentLevel() &&
                   Levels()->CurrentLevel()->gameObject()->name == "Level901(Clone)";
        },
        120 * 10));
    ASSERT_TRUE(Autoplay(1)) << "and the hard level plays";
    EXPECT_EQ(PlayerData::InBossLevel(), 0);
}

Platform::Sdk::AnswerPlan Rewarding(Platform::Sdk::AnswerPlan plan) {
    plan.Data = {{"reward", true}};
    return plan;
}

const RewardedRoad kRewardedRoads[] = {
    {"AnsweredLate", Rewarding(Platform::Sdk::AnswerPlan::AfterDelay(20)), true, false},
    {"Failed", Platform::Sdk::AnswerPlan::Failure("-23", "the video could not be shown"), false, true},
    {"NeverAnswered", Platform::Sdk::AnswerPlan::Never(), false, false},
};
INSTANTIATE_TEST_SUITE_P(Shipped, RewardedVideoE2ETest, testing::ValuesIn(kRewardedRoads),
                         [](const auto& info) { return info.param.Name; });

// A chapter as a player plays it: the chapter list opened from the HUD's button at a main-series
// level, the top card (the last chapter) chosen, its three levels played one after the other,
// and the series goes on at the level it left; the progress document marks the chapter done, and
// the analytics stream holds each chapter level's start and finish under its chapter and position.
TEST_F(ShippedLevelsE2ETest, TheAutoplayPlaysAChapterFromTheListAndGoesBackToTheSeries) {
    ASSERT_TRUE(BootToTheFirstLevel([] {
        PlayerData::CurrentLevelId(4);
        EveryDecisionLevelPlayed();
    }));
    auto chapters = std::make_shared<App::Autoplay::SpecialLevelStrategy>(1);
    ASSERT_TRUE(Autoplay(4, 120 * 600, {chapters}));
    EXPECT_EQ(chapters->ChaptersLeft(), 0);
    EXPECT_EQ(Starting(lines, "autoplay:   special levels: chapter list opened from the HUD").size(), 1u);
    EXPECT_EQ(Starting(lines, "autoplay:   special levels: chapter \"Pirate Cove\" chosen").size(), 1u);
    EXPECT_EQ(Road(""), (Strings{"autoplay: special level starts: SP3_LV1(Clone)", "autoplay: special level starts: SP3_LV2(Clone)",
                               "autoplay: special level starts: SP3_LV3(Clone)", "autoplay: level 4 starts: Level4(Clone)"}));
    EXPECT_EQ(PlayerData::CurrentLevelId(), 5) << "the chapter leaves the series where it was";
    EXPECT_EQ(PlayerData::SpecialLevelDatas(),
              R"({"newSpecialLevelLoadDatas":[{"IsUnlock":true,"PlayerCurrentIndexInChapter":0,"OrderId":0,"IsCompleted":false,"ChapterId":1},)"
              R"({"IsUnlock":true,"PlayerCurrentIndexInChapter":0,"OrderId":1,"IsCompleted":false,"ChapterId":2},)"
              R"({"IsUnlock":true,"PlayerCurrentIndexInChapter":3,"OrderId":2,"IsCompleted":true,"ChapterId":3}]})");

    // Per chapter level: its start, a hint event for each hint asked for, and its finish.
    const std::vector<int> hints = HintsPerLevel();
    ASSERT_EQ(hints.size(), 4u);
    Strings analytics, attribution;
    for (int i = 0; i < 3; ++i) {
        const std::string position = "(SpecialLevel_=\"3_" + std::to_string(i) + "\")", name = "special_level_chapter_3_index_" + std::to_string(i);
        auto token = [&](const char* event) {
            return "TrackEvent(token=\"" + Q::QuintrelUtility::GetToken<Q::IAdjustAnalyticsService>(name + event) + "\")";
        };
        analytics.push_back("LogEvent special_level_chapter_started" + position);
        attribution.push_back(token("_start"));
        for (int h = 0; h < hints[static_cast<size_t>(i)]; ++h) {
            analytics.push_back("LogEvent special_level_hint_used" + position);
            attribution.push_back(token("_hint_used"));
        }
        analytics.push_back("LogEvent special_level_chapter_complete" + position);
        attribution.push_back(token("_completed"));
    }
    Strings specialEvents, specialTokens;
    for (const auto& line : Platform::Sdk::FirebaseAnalytics::Instance().TraceLines())
        if (line.find("SpecialLevel_=") != std::string::npos) specialEvents.push_back(line);
    EXPECT_EQ(specialEvents, analytics);
    for (const auto& line : Starting(Platform::Sdk::Adjust::Instance().TraceLines(), "TrackEvent("))
        if (std::find(attribution.begin(), attribution.end(), line) != attribution.end()) specialTokens.push_back(line);
    EXPECT_EQ(specialTokens, attribution);
}

// After a chapter's third level the level end shows the chapter-finished screen: its top card
// starts the next chapter to play, and its next control goes back to the series.
TEST_F(ShippedLevelsE2ETest, TheChapterFinishedScreenStartsAnotherChapterOrGoesOn) {
    ASSERT_TRUE(BootToTheFirstLevel([] {
        PlayerData::CurrentLevelId(4);
        EveryDecisionLevelPlayed();
    }));
    ASSERT_TRUE(Autoplay(7, 120 * 900, {std::make_shared<App::Autoplay::SpecialLevelStrategy>(2)}));
    EXPECT_EQ(Road("chapter"), (Strings{"autoplay:   special levels: chapter list opened from the HUD",
                                        "autoplay:   special levels: chapter \"Pirate Cove\" chosen",
                                        "autoplay: special level starts: SP3_LV1(Clone)", "autoplay: special level starts: SP3_LV2(Clone)",
                                        "autoplay: special level starts: SP3_LV3(Clone)",
                                        "autoplay:   special levels: chapter \"Snow Day\" chosen",
                                        "autoplay: special level starts: SP2_LV1(Clone)", "autoplay: special level starts: SP2_LV2(Clone)",
                                        "autoplay: special level starts: SP2_LV3(Clone)",
                                        "autoplay:   special levels: chapter finished; next",
                                        "autoplay: level 4 starts: Level4(Clone)"}));
    EXPECT_EQ(PlayerData::CurrentLevelId(), 5);
}

// A hard level as a player plays it: the level end of level 10 offers one, the player takes it
// and watches its video, the first hard level of the shipped order is played, and the series
// goes on at level 11; the analytics stream holds the hard level's start and finish.
TEST_F(ShippedLevelsE2ETest, TheAutoplayTakesTheHardLevelOfferAndGoesBackToTheSeries) {
    ASSERT_TRUE(BootToTheFirstLevel([] { PlayerData::CurrentLevelId(10); }));
    ASSERT_TRUE(RunUntil([] { return OrvendellGames::ZelvarModule::Zelvar::RewardedVideo().IsLoaded(); }, 120 * 30));
    const int watched = PlayerData::WatchedRewardedCount();
    auto hard = std::make_shared<App::Autoplay::HardLevelStrategy>(1);
    ASSERT_TRUE(Autoplay(3, 120 * 600, {hard}));
    EXPECT_EQ(hard->HardLevelsLeft(), 0);
    EXPECT_EQ(Road("hard level: "), (Strings{"autoplay: level 10 starts: Level10(Clone)", "autoplay:   hard level: offer taken",
                             "autoplay: hard level starts: Level901(Clone)", "autoplay: level 11 starts: Level11(Clone)"}));
    EXPECT_EQ(PlayerData::WatchedRewardedCount(), watched + 1) << "the offer's video";
    EXPECT_EQ(PlayerData::InBossLevel(), 0);
    EXPECT_EQ(PlayerData::CurrentLevelId(), 12);
    // The hard level's start, a hint event for each hint asked for, and its finish, under its
    // index in the hard-level order.
    const std::vector<int> hints = HintsPerLevel();
    ASSERT_EQ(hints.size(), 3u);
    Strings analytics{"LogEvent hard_level_started(HardLevel_=\"0\")"};
    for (int h = 0; h < hints[1]; ++h) analytics.push_back("LogEvent hard_level_hint_used(HardLevel_=\"0\")");
    analytics.push_back("LogEvent hard_level_completed(HardLevel_=\"0\")");
    Strings hardEvents;
    for (const auto& line : Platform::Sdk::FirebaseAnalytics::Instance().TraceLines())
        if (line.find("HardLevel_=") != std::string::npos) hardEvents.push_back(line);
    EXPECT_EQ(hardEvents, analytics);
    const Strings tokens = Starting(Platform::Sdk::Adjust::Instance().TraceLines(), "TrackEvent(");
    for (const auto& [name, times] : {std::pair{"hard_level0_start", 1}, {"hard_level0_hint_used", hints[1]}, {"hard_level0_finished", 1}}) {
        const std::string token = "TrackEvent(token=\"" + Q::QuintrelUtility::GetToken<Q::IAdjustAnalyticsService>(name) + "\")";
        EXPECT_EQ(std::count(tokens.begin(), tokens.end(), token), times) << name;
    }
}


// A hard-level offer whose video fails brings no hard level: the player declines it after all
// and goes on to level 11.
TEST_F(ShippedLevelsE2ETest, AHardLevelOfferWhoseVideoFailsGoesOnWithTheSeries) {
    ASSERT_TRUE(BootToTheFirstLevel([] { PlayerData::CurrentLevelId(10); }));
    ASSERT_TRUE(RunUntil([] { return OrvendellGames::ZelvarModule::Zelvar::RewardedVideo().IsLoaded(); }, 120 * 30));
    Platform::Sdk::Applovin::Instance().SetAnswer("ShowRewardedAd",
                                                  Platform::Sdk::AnswerPlan::Failure("-23", "the video could not be shown"));
    ASSERT_TRUE(Autoplay(2, 120 * 600, {std::make_shared<App::Autoplay::HardLevelStrategy>(1)}));
    EXPECT_EQ(Road("hard level"), (Strings{"autoplay: level 10 starts: Level10(Clone)", "autoplay:   hard level: offer taken",
                                          "autoplay:   level end: hard level declined", "autoplay: level 11 starts: Level11(Clone)"}));
    EXPECT_EQ(PlayerData::InBossLevel(), 0);
}

// The cross-promotion panel at the levels the shipped remote lists name: level 3 ends with the
// video card, level 5 with the half-page card, and placing the next level hides the panel.
TEST_F(ShippedLevelsE2ETest, TheCrossPromotionCardsShowAtTheRemoteListedLevels) {
    ASSERT_TRUE(BootToTheFirstLevel([] { PlayerData::CurrentLevelId(3); }));
    PelliquinStudio::Scripts::CrossPromoPanel* panel = GameManager::Instance()->UIManager->CrossPromoPanel.Get();
    ASSERT_TRUE(panel);
    auto shown = [](const auto& card) { return card && card->gameObject()->activeInHierarchy(); };
    for (const auto& [level, video, halfPage] : {std::tuple{3, true, false}, {4, false, false}, {5, false, true}}) {
        SCOPED_TRACE("level " + std::to_string(level));
        ASSERT_TRUE(Autoplay(1));  // through the last level's end screen to this level's finish
        EXPECT_EQ(shown(panel->_crossPromoCardVideo), video);
        EXPECT_EQ(shown(panel->_halfPageCrossPromo), halfPage);
        EXPECT_EQ(panel->CanvasGroup()->alpha, video || halfPage ? 1 : 0) << "level 4's start hid level 3's card";
    }
}

}  // namespace

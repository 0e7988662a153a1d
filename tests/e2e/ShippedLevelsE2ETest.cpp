#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "app/autoplay/AutoplayDriver.h"
#include "app/boot/Boot.h"
#include "engine/media/AudioRecorder.h"
#include "game/Scripts/Behaviours/LevelBehaviour.h"
#include "game/Scripts/Controllers/InputController.h"
#include "game/Scripts/Data/PlayerData.h"
#include "game/Scripts/Managers/AdvertisementManager.h"
#include "game/Scripts/Managers/GameManager.h"
#include "game/Scripts/Managers/LevelManager.h"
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
    // Levels played by the driver until it is done (bounded); its lines are kept.
    bool Autoplay(int levels, int frames = 120 * 600) {
        AutoplayDriver driver(levels, [this](const std::string& line) { lines.push_back(line); });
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
    for (int n = 1; n <= series; ++n)
        EXPECT_EQ(Starting(lines, "autoplay: level " + std::to_string(n) + " starts: Level" +
                                      std::to_string(Levels()->LevelFileNumberFor(n)) + "(Clone)")
                      .size(),
                  1u)
            << "level " << n;

    // Per level: its start, one hint event for each hint it asked for (the first level starts its
    // own) and its finish; attribution events under the tokens of the analytics module's table
    // (the name itself for a name it lacks).
    std::vector<int> hints(static_cast<size_t>(series) + 1, 0);
    hints[1] = 1;
    for (int n = 0; const auto& line : lines) {
        if (line.rfind("autoplay: level ", 0) == 0 && line.find(" starts: ") != std::string::npos) ++n;
        if (line == "autoplay:   hint") ++hints[n];
    }
    Strings analytics, attribution;
    for (int n = 1; n <= series; ++n) {
        const std::string level = "(Level=" + std::to_string(n) + ")", name = "level" + std::to_string(n);
        auto token = [&](const char* event) {
            return "TrackEvent(token=\"" +
                   Q::QuintrelUtility::GetToken<Q::IAdjustAnalyticsService>(name + event) + "\")";
        };
        analytics.push_back("LogEvent Level_Start" + level);
        attribution.push_back(token("_start"));
        for (int h = 0; h < hints[n]; ++h) {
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
    // The trivia chapters offered on the way are played too: each rewarded video of a second
    // chance sends its revenue between the level events.
    Strings levelAttribution, revenue;
    for (const auto& line : Starting(Platform::Sdk::Adjust::Instance().TraceLines(), "TrackEvent("))
        (line.find("revenue=") == std::string::npos ? levelAttribution : revenue).push_back(line);
    EXPECT_EQ(levelAttribution, attribution);
    EXPECT_EQ(revenue.size(), Starting(lines, "autoplay:   trivia: wrong; a second chance with the video").size());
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
    EXPECT_FALSE(InputController::IsInputDeactivated());
    ASSERT_TRUE(Autoplay(1)) << "the level in play still solves";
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
                   Levels()->CurrentLevel()->gameObject()->name == "Level7(Clone)";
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
    {"AnsweredLate", Rewarding(Platform::Sdk::AnswerPlan::AfterDelay(20)), true},
    {"Failed", Platform::Sdk::AnswerPlan::Failure("-23", "the video could not be shown"), false},
    {"NeverAnswered", Platform::Sdk::AnswerPlan::Never(), false},
};
INSTANTIATE_TEST_SUITE_P(Shipped, RewardedVideoE2ETest, testing::ValuesIn(kRewardedRoads),
                         [](const auto& info) { return info.param.Name; });

}  // namespace

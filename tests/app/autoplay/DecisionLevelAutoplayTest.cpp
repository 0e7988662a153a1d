/*
 * Plays three series levels with two decision levels offered on the way, once with a rewarded
 * video that gives its reward and once with one that does not. SetUp fills the decision levels'
 * container and starts the simulated ads before the test builds the game scene. The driver makes
 * one deliberate wrong choice a level, so the second chance comes up in both cases, and the counts
 * of its lines tell a continued level from a restarted one.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "app/autoplay/AutoplayDriver.h"
#include "engine/data/Resources.h"
#include "game/Scripts/Data/PlayerData.h"
#include "game/Scripts/DecisionLevelSystem/Scripts/Data/DecisionButtonsAssetData.h"
#include "game/Scripts/DecisionLevelSystem/Scripts/Data/DecisionLevelsAssetData.h"
#include "game/Scripts/DecisionLevelSystem/Scripts/Data/DecisionLevelsContainerData.h"
#include "game/Scripts/DecisionLevelSystem/Scripts/Data/DecisionProgressBarAssetData.h"
#include "game/Scripts/DecisionLevelSystem/Scripts/DecisionLevelsManager.h"
#include "game/Scripts/Managers/GameManager.h"
#include "game/Scripts/TriviaQuizSystem/Scripts/Data/TriviaQuizLevelConfig.h"
#include "tests/app/autoplay/AutoplayFixture.h"

namespace {

using App::Autoplay::AutoplayDriver;
using PelliquinStudio::Scripts::Data::PlayerData;
using namespace PelliquinStudio::Scripts::DecisionLevelSystem::Scripts;

struct VideoCase {
    std::string name;
    bool watched;
    int restarts;       // the level made again after no video gave it
};
// GoogleTest finds this by argument-dependent lookup and uses it to show the case by its name in a
// failure message.
void PrintTo(const VideoCase& c, std::ostream* os) { *os << c.name; }

// The fixture levels with the shipped decision levels offered at levels 2 and 3.
class DecisionLevelAutoplayTest : public AutoplayTesting::AutoplayFixture, public testing::WithParamInterface<VideoCase> {
protected:
    void SetUp() override {
        AutoplayFixture::SetUp();
        auto container = Engine::Resources::LoadConfig<DecisionLevelsContainerData>();
        ASSERT_TRUE(container);
        container->decisionButtonsAssetData = Engine::Resources::Load<DecisionButtonsAssetData>("DecisionLevels/Buttons");
        container->decisionProgressBarAssetData =
            Engine::Resources::Load<DecisionProgressBarAssetData>("DecisionLevels/ProgressBar");
        container->decisionLevelsAssetData = {Engine::Resources::Load<DecisionLevelsAssetData>("DecisionLevels/AnimalLevels")};
        container->displayLevelDataString = "2, 3";
        // No trivia chapter over the offers.
        Engine::Resources::LoadConfig<PelliquinStudio::TriviaQuizSystem::TriviaQuizLevelConfig>()->levelIndexToUnlock = -1;
        const bool watched = GetParam().watched;
        StartAds([watched](Settings& settings) {
            // With no loading delay in either case, the reward flag below is the one setting that
            // separates them.
            settings.LoadRewardedVideoDelay = 0;
            settings.GiveRewardAfterRewardedVideo = watched;
        });
    }
};

TEST_P(DecisionLevelAutoplayTest, TakesTheOfferPlaysTheLevelWithOneWrongChoiceAndGoesBackToTheSeries) {
    const VideoCase& c = GetParam();
    PlayerData::CurrentLevelId(1);
    hub = BuildGameScene();
    ASSERT_TRUE(hub);
    AutoplayDriver driver(3, Keep());
    // 120 * 300 = 36000 frames instead of the default 14400, since the decision levels are played
    // on top of the three series levels.
    ASSERT_TRUE(Drive(driver, 120 * 300));
    ASSERT_FALSE(driver.Failed()) << driver.Failure();
    EXPECT_EQ(driver.LevelsFinished(), 3);
    EXPECT_EQ(Said("autoplay:   decision level: offer taken"), 2);
    EXPECT_EQ(Said("autoplay:   decision level: won; next"), 2);
    // The count is 2 in the closed-early case as well, so a level that starts over does not get a
    // second wrong choice.
    EXPECT_EQ(Said("autoplay:   decision level: step 2: a wrong choice"), 2) << "once a level, at its second step";
    EXPECT_EQ(Said("autoplay:   decision level: a second chance with the video"), 2);
    EXPECT_EQ(Said("autoplay:   decision level: no video; restart"), c.restarts);
    // One of the two restarts falls on the kitten's level and brings its first step back: 1 + 0 /
    // 2 = 1 with the video watched, 1 + 2 / 2 = 2 with it closed early.
    EXPECT_EQ(Said("autoplay:   decision level: step 1: the skin kept"), 1 + c.restarts / 2) << "the kitten's skin step";
    EXPECT_EQ(hub->DecisionLevelsManager->GetLevelIndexToPlay(), 2) << "both levels completed";
    EXPECT_EQ(PlayerData::CurrentLevelId(), 4);
}

INSTANTIATE_TEST_SUITE_P(Videos, DecisionLevelAutoplayTest,
                         testing::Values(VideoCase{"WatchedToTheEnd", true, 0}, VideoCase{"ClosedEarly", false, 2}),
                         [](const auto& info) { return info.param.name; });

}  // namespace

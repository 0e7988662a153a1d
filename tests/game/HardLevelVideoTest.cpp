#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/boot/Boot.h"
#include "game/Scripts/Behaviours/LevelBehaviour.h"
#include "game/Scripts/Data/PlayerData.h"
#include "game/Scripts/Managers/LevelManager.h"
#include "game/Scripts/Managers/RemoteConfigManager.h"
#include "platform/sdk/applovin/Applovin.h"
#include "platform/sdk/kit/AnswerPlan.h"
#include "publisher/ads/RewardedVideoAd.h"
#include "publisher/ads/Zelvar.h"
#include "tests/game/GameFixture.h"

namespace {

using namespace PelliquinStudio::Scripts;
using Platform::Sdk::AnswerPlan;

// How the mediation client answers the hard level's rewarded video, in the order played.
struct VideoCase {
    std::string name;
    AnswerPlan show;
    bool hardLevelFollows;
};

class HardLevelVideoTest : public GameTesting::GameFixture {};

// The whole game booted once on the shipped content and simulation (the modules keep process-wide
// state, so one boot serves every answer): the hard level after level 10 asks for a rewarded
// video first, and until one is watched the level the player is on stays in play.
TEST_F(HardLevelVideoTest, TheMainLevelStaysPlayableUntilTheVideoIsWatched) {
    ASSERT_TRUE(BootGame().Ok());
    ASSERT_TRUE(StepFastUntil(App::Boot::GameStarted));
    GameManager* hub = GameManager::Instance();
    LevelManager* levels = hub->LevelManager.Get();
    hub->RemoteConfigManager->HardLevelWithRewarded = true;
    std::vector<int> started;
    levels->OnHardLevelStarted.Add([&](int h) { started.push_back(h); });
    const std::vector<VideoCase> cases = {{"FailedToShow", AnswerPlan::Failure("-4205"), false},
                                          {"WatchedLate", AnswerPlan::AfterDelay(5).With({{"reward", true}}), true},
                                          {"NeverAnswered", AnswerPlan::Never(), false}};
    for (const VideoCase& c : cases) {
        SCOPED_TRACE(c.name);
        Data::PlayerData::CurrentLevelId(11);
        ASSERT_TRUE(StepFastUntil([&] {
            const LevelBehaviour* level = levels->CurrentLevel();
            return level && !level->IsLevelCompleted() && OrvendellGames::ZelvarModule::Zelvar::RewardedVideo().IsLoaded();
        }));
        Platform::Sdk::Applovin::Instance().SetAnswer({"ShowRewardedAd"}, c.show);
        LevelBehaviour* main = levels->CurrentLevel();
        started.clear();
        levels->BossLevelSelected(false);
        EXPECT_EQ(started, std::vector<int>{0}) << "the start is reported at the choice";
        StepFastUntil([&] { return levels->CurrentLevel() != main; }, 120 * 30);
        if (!c.hardLevelFollows) {
            EXPECT_EQ(levels->CurrentLevel(), main) << "no hard level without the video";
            EXPECT_EQ(Data::PlayerData::InBossLevel(), 0);
            EXPECT_FALSE(main->IsLevelCompleted()) << "the level the player was on is still there to play";
            continue;
        }
        LevelBehaviour* hard = levels->CurrentLevel();
        ASSERT_TRUE(hard);
        EXPECT_EQ(Data::PlayerData::InBossLevel(), 1);
        // Back to the main series for the next answer.
        hard->MechanicSuccess();
        ASSERT_TRUE(StepFastUntil([] { return Data::PlayerData::InBossLevel() == 0; }));
        levels->ContinueToNextLevel();
        ASSERT_TRUE(StepFastUntil([&] { return levels->CurrentLevel() && levels->CurrentLevel() != hard; }));
    }
}

}  // namespace

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "app/autoplay/AutoplayDriver.h"
#include "engine/data/Resources.h"
#include "game/Scripts/Data/PlayerData.h"
#include "game/Scripts/TriviaQuizSystem/Scripts/Data/TriviaQuizLevelConfig.h"
#include "game/Scripts/TriviaQuizSystem/Scripts/TriviaQuizManager.h"
#include "tests/app/autoplay/AutoplayFixture.h"

namespace {

using App::Autoplay::AutoplayDriver;
using PelliquinStudio::Scripts::Data::PlayerData;
using PelliquinStudio::TriviaQuizSystem::TriviaQuizLevelConfig;

// How the second chance's video goes.
enum class Video { Watched, ClosedEarly, NoService };

struct VideoCase {
    std::string name;
    Video video;
    int videoSecondChances;  // questions shown again after a watched video
    int restartsPressed;     // restarts the player chose after no video came
};
void PrintTo(const VideoCase& c, std::ostream* os) { *os << c.name; }

// The fixture levels with the shipped "shapes" chapter (its second question's first answer and its
// third question's first two answers are wrong) offered by a popup at level 2.
class TriviaAutoplayTest : public AutoplayTesting::AutoplayFixture, public testing::WithParamInterface<VideoCase> {
protected:
    void SetUp() override {
        AutoplayFixture::SetUp();
        auto config = Engine::Resources::LoadConfig<TriviaQuizLevelConfig>();
        config->levelDataString = R"([{"dataID":"shapes","levelTargetToUnlock":1,"popupTargetLevel":2}])";
        config->levelIndexToUnlock = 1;
        if (GetParam().video == Video::NoService) return;
        const bool watched = GetParam().video == Video::Watched;
        StartAds([watched](Settings& settings) {
            settings.LoadRewardedVideoDelay = 0;
            settings.GiveRewardAfterRewardedVideo = watched;
        });
    }
};

TEST_P(TriviaAutoplayTest, TakesTheOfferedChapterGuessesItsAnswersAndWinsItBeforeGoingOn) {
    PlayerData::CurrentLevelId(1);
    hub = BuildGameScene();
    ASSERT_TRUE(hub);
    AutoplayDriver driver(3, Keep());
    ASSERT_TRUE(Drive(driver, 120 * 240));
    ASSERT_FALSE(driver.Failed()) << driver.Failure();
    EXPECT_EQ(driver.LevelsFinished(), 3) << "the chapter gives the level its input back";
    EXPECT_EQ(Said("autoplay:   trivia: the popup's chapter taken"), 1);
    EXPECT_EQ(Said("autoplay:   trivia: chapter 1 started"), 1);
    EXPECT_EQ(Said("autoplay:   trivia: chapter 1 won; next"), 1);
    // Three wrong guesses, each followed by the second chance's button.
    EXPECT_EQ(Said("autoplay:   trivia: wrong; a second chance with the video"), 3);
    EXPECT_EQ(Said("autoplay:   trivia: no video came; restart"), GetParam().restartsPressed);
    EXPECT_EQ(Said("autoplay:   trivia: chapter 1 question 3: answer 3"), 1) << "the right one, tried last";
    EXPECT_EQ(Said("autoplay:   trivia: chapter 1 question 2: answer 1"), 1) << "a wrong answer is not tried twice";
    // A watched video shows the same question again; otherwise the chapter starts from its first.
    EXPECT_EQ(Said("autoplay:   trivia: chapter 1 question 1: answer 1"), 1 + 3 - GetParam().videoSecondChances);
    EXPECT_TRUE(hub->TriviaQuizManager->CheckTriviaIsCompletedByID("shapes"));
}

INSTANTIATE_TEST_SUITE_P(Videos, TriviaAutoplayTest,
                         testing::Values(VideoCase{"WatchedToTheEnd", Video::Watched, 3, 0},
                                         VideoCase{"ClosedEarly", Video::ClosedEarly, 0, 0},
                                         VideoCase{"NoMediationService", Video::NoService, 0, 3}),
                         [](const auto& info) { return info.param.name; });

}  // namespace

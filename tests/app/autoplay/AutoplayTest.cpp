/*
 * Runs the autoplay driver over the fixture levels, a tick and then a world step per frame, and
 * judges it by its finished levels, its actions, its failure text and the lines it prints. The
 * lines gather in the fixture's vector through the callback given to the driver, so a test reads
 * them after Drive returns. The first two tests expect a run without failure; the others change
 * one thing in the scene or the levels and expect the driver to give up with a stated reason.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/autoplay/AutoplayDriver.h"
#include "app/autoplay/SpecialLevelStrategy.h"
#include "game/Scripts/Data/PlayerData.h"
#include "game/Scripts/Managers/RemoteConfigManager.h"
#include "game/Scripts/Managers/UIManager.h"
#include "tests/game/LevelFixture.h"

namespace {

using App::Autoplay::AutoplayDriver;
using PelliquinStudio::Scripts::Data::PlayerData;
using Strings = std::vector<std::string>;

class AutoplayTest : public GameTesting::LevelFixture {
protected:
    void SetUp() override {
        LevelFixture::SetUp();
        UseFixtureLevels();
    }
    // Frames of the game with the driver looking before each, until it is done (bounded).
    bool Drive(AutoplayDriver& driver, int maxFrames = 120 * 120) {
        // The bound keeps a driver that never finishes from hanging the test: Drive then returns
        // false and the ASSERT_TRUE around the call stops the test. Giving up counts as done too,
        // so the tests check Failed() or Failure() separately.
        for (int frame = 0; frame < maxFrames && !driver.Done(); ++frame) {
            driver.Tick();
            world->Step(Frame());
        }
        return driver.Done();
    }
    static int Count(const Strings& lines, const std::string& start) {
        int n = 0;
        // Searching back from position 0 can match only at the line's start, and the comparison
        // adds 1 or 0. A level-end line that holds "tap at" further in is therefore not counted as
        // a tap.
        for (const auto& line : lines) n += line.rfind(start, 0) == 0;
        return n;
    }
    Strings lines;
};

TEST_F(AutoplayTest, PlaysTapTapRotateFindDifferenceOrderedAndStepLevelsWhereTheHintPoints) {
    PlayerData::CurrentLevelId(1);
    hub = BuildGameScene();
    ASSERT_TRUE(hub);
    AutoplayDriver driver(5, [this](const std::string& line) { lines.push_back(line); });
    ASSERT_TRUE(Drive(driver));
    ASSERT_FALSE(driver.Failed()) << driver.Failure();
    EXPECT_EQ(driver.LevelsFinished(), 5);
    EXPECT_EQ(PlayerData::CurrentLevelId(), 6);
    const Strings starts = {"autoplay: level 1 starts: TapLevel(Clone) (Tap)",
                            "autoplay: level 2 starts: TapRotateLevel(Clone) (Tap)",
                            "autoplay: level 3 starts: FindDifferenceLevel(Clone) (FindDifference)",
                            "autoplay: level 4 starts: OrderedLevel(Clone) (Tap)",
                            "autoplay: level 5 starts: StepsLevel(Clone) (Tap)"};
    for (const auto& start : starts) EXPECT_EQ(Count(lines, start), 1) << start;
    EXPECT_EQ(Count(lines, "autoplay:   tap at (540, 700)"), 1) << "the first level's own hint, on the bell, not the decoy";
    EXPECT_EQ(Count(lines, "autoplay:   tap at (540, 1000)"), 2) << "two turns of the arrow";
    EXPECT_EQ(Count(lines, "autoplay:   tap at (780, 900)"), 1) << "the ordered list's last";
    EXPECT_EQ(Count(lines, "autoplay: level 5 ends; the next level is 6"), 1);
    EXPECT_EQ(Count(lines, "autoplay:   hint"), Count(lines, "autoplay:   tap at ") - 2)
        << "one hint a target, but the first level's and the arrow's second turn";
    // Five levels leave four gaps between them; the driver is done once the fifth is finished, so
    // the last win panel's button is not pressed.
    EXPECT_EQ(Count(lines, "autoplay:   level end: next (tap at "), 4) << "the win panel's next, between the five levels";
    // The shipped trivia chapter offered at level 3 is played on the way.
    EXPECT_EQ(driver.Actions(), Count(lines, "autoplay:   tap at ") + Count(lines, "autoplay:   level end: ") +
                                    Count(lines, "autoplay:   trivia: "));
}

// Level 10's end offers the hard level; the player goes on with the main series.
TEST_F(AutoplayTest, DeclinesTheHardLevelOfferAndGoesOnWithTheSeries) {
    ASSERT_TRUE(StartAt(10));
    hub->RemoteConfigManager->IsHardLevelsActive = true;
    // The two levels are 10 and 11, with the offer met between them, so the stored id ends at 12.
    AutoplayDriver driver(2, [this](const std::string& line) { lines.push_back(line); });
    ASSERT_TRUE(Drive(driver));
    ASSERT_FALSE(driver.Failed()) << driver.Failure();
    EXPECT_EQ(Count(lines, "autoplay:   level end: hard level declined (tap at "), 1);
    EXPECT_EQ(Count(lines, "autoplay: level 11 starts: "), 1);
    EXPECT_EQ(PlayerData::CurrentLevelId(), 12);
    EXPECT_EQ(PlayerData::InBossLevel(), 0);
}

TEST_F(AutoplayTest, ALevelEndWithNoWayOnIsGivenUp) {
    ASSERT_TRUE(StartAt(2));
    // Level 2 can still be played and counts as finished; with the button off, the driver finds no
    // way on and waits until its own frame limit for a level end runs out.
    hub->UIManager->finishPanel->ButtonNext->SetEnabled(false);
    AutoplayDriver driver(2, [this](const std::string& line) { lines.push_back(line); });
    ASSERT_TRUE(Drive(driver));
    EXPECT_EQ(driver.LevelsFinished(), 1);
    EXPECT_EQ(driver.Failure(), "no next level came in " + std::to_string(AutoplayDriver::kMaxLevelEndFrames) +
                                    " frames after the level end");
    EXPECT_EQ(Count(lines, "autoplay:   level end: "), 0) << "a switched-off control is not pressed";
}

TEST_F(AutoplayTest, ALevelOfAMechanicWithoutAStrategyIsGivenUpWithItsReason) {
    PlayerData::CurrentLevelId(2);
    ASSERT_TRUE(StartAt(2));
    // The mechanic is changed on the level already placed and before the driver exists, so the
    // driver finds from the start a type it has no strategy for.
    Placed()->_levelBehaviourData.LevelMechanicType = PelliquinStudio::Scripts::Utilities::MechanicType::HiddenObject;
    AutoplayDriver driver(1, [this](const std::string& line) { lines.push_back(line); });
    ASSERT_TRUE(Drive(driver));
    EXPECT_TRUE(driver.Failed());
    EXPECT_EQ(driver.Failure(), "there is no way to play a HiddenObject mechanic yet");
    EXPECT_EQ(Count(lines, "autoplay: gave up on level 2: there is no way to play a HiddenObject mechanic yet"), 1);
}

TEST_F(AutoplayTest, NothingToTapWhereTheHintPointsIsGivenUp) {
    ASSERT_TRUE(StartAt(2));
    for (auto* button : Placed()->GetComponentsInChildren<Engine::Button>()) button->interactable = false;
    AutoplayDriver driver(1, [this](const std::string& line) { lines.push_back(line); });
    ASSERT_TRUE(Drive(driver));
    EXPECT_EQ(driver.Failure(), "nothing to act on where the hint points");
    EXPECT_EQ(driver.Actions(), 0) << "it taps only a piece a player could press";
}

TEST_F(AutoplayTest, AChosenChapterWhoseLevelNeverComesIsGivenUp) {
    UseFixtureLevels("NotALevel");  // no chapter level among the fixture levels, and no fallback level either
    ASSERT_TRUE(StartAt(2));
    AutoplayDriver driver(1, [this](const std::string& line) { lines.push_back(line); });
    driver.AddScreenStrategy(std::make_shared<App::Autoplay::SpecialLevelStrategy>(1));
    // Drive's bound has to outlast the driver's own limit, or the loop would end first and the
    // failure reason would not be set. The extra 120 * 10 = 1200 frames leave room for opening the
    // chapter list and choosing from it.
    ASSERT_TRUE(Drive(driver, AutoplayDriver::kMaxFramesPerLevel + 120 * 10));
    EXPECT_EQ(Count(lines, "autoplay:   special levels: chapter list opened from the HUD"), 1);
    EXPECT_EQ(Count(lines, "autoplay:   special levels: chapter \"Pirate Cove\" chosen"), 1);
    EXPECT_EQ(driver.Failure(), "no level came to play in " + std::to_string(AutoplayDriver::kMaxFramesPerLevel) + " frames");
    EXPECT_EQ(driver.LevelsFinished(), 0);
}

}  // namespace

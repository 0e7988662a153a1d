/*
 * Raises the notice of a rewarded video that failed to show before the driver takes its first
 * look, then lets the driver play two levels and counts its printed lines to see that the notice
 * was closed exactly once.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/autoplay/AutoplayDriver.h"
#include "game/Scripts/Controllers/InputController.h"
#include "game/Scripts/Data/PlayerData.h"
#include "game/Scripts/Managers/AdvertisementManager.h"
#include "tests/game/LevelFixture.h"

namespace {

using App::Autoplay::AutoplayDriver;
using PelliquinStudio::Scripts::InputController;
using PelliquinStudio::Scripts::Data::PlayerData;

class AdsNotReadyAutoplayTest : public GameTesting::LevelFixture {};

TEST_F(AdsNotReadyAutoplayTest, TheNoticeOfAVideoThatCouldNotShowIsClosedAndPlayGoesOn) {
    UseFixtureLevels();
    PlayerData::CurrentLevelId(1);
    hub = BuildGameScene();
    ASSERT_TRUE(hub);
    hub->Advertisements->RewardedVideoFailedToShow();
    // The run would prove nothing if the notice did not block input first, so the test stops here,
    // before the driver exists, when input is still on.
    ASSERT_TRUE(InputController::IsInputDeactivated());
    std::vector<std::string> lines;
    AutoplayDriver driver(2, [&lines](const std::string& line) { lines.push_back(line); });
    for (int frame = 0; frame < 120 * 120 && !driver.Done(); ++frame) {
        driver.Tick();
        world->Step(Frame());
    }
    ASSERT_TRUE(driver.Done());
    ASSERT_FALSE(driver.Failed()) << driver.Failure();
    EXPECT_EQ(driver.LevelsFinished(), 2);
    int closed = 0;
    for (const auto& line : lines) closed += line.rfind("autoplay:   ads not ready: notice closed", 0) == 0;
    EXPECT_EQ(closed, 1);
}

}  // namespace

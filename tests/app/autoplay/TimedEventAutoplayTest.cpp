/*
 * Drives the timed event from both ends: accepting its offer in a fresh run, and finishing an
 * event restored from saved preferences. SetUp puts the offer level into the remote configuration
 * and starts the ads before either test builds the game scene; the second test also writes its
 * saved state and sets the clock first. The driver then plays three levels, and its printed lines
 * are checked together with the event's own state.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/autoplay/AutoplayDriver.h"
#include "engine/data/Resources.h"
#include "engine/storage/PlayerPrefs.h"
#include "game/Scripts/Controllers/HintUtilityController.h"
#include "game/Scripts/Data/PlayerData.h"
#include "game/Scripts/Data/RemoteConfigAdmost.h"
#include "game/TimeEvent/Scripts/TimeLevelEventController.h"
#include "tests/app/autoplay/AutoplayFixture.h"

namespace {

using App::Autoplay::AutoplayDriver;
using PelliquinStudio::Scripts::TimeLevelEventController;
using PelliquinStudio::Scripts::Data::PlayerData;

// The fixture levels with the timed event offered at level 2, and the ads module on its simulated
// service, whose rewarded video plays to its end at once.
class TimedEventAutoplayTest : public AutoplayTesting::AutoplayFixture {
protected:
    void SetUp() override {
        AutoplayFixture::SetUp();
        Engine::Resources::LoadConfig<PelliquinStudio::Scripts::Data::RemoteConfigAdmost>()->EventLevelsJson = "2";
        StartAds();
    }
    TimeLevelEventController& Event() const { return *hub->TimeLevelEventController; }
};

TEST_F(TimedEventAutoplayTest, AcceptsTheOfferAndItsLevelsCount) {
    PlayerData::CurrentLevelId(1);
    hub = BuildGameScene();
    ASSERT_TRUE(hub);
    AutoplayDriver driver(3, [this](const std::string& line) { lines.push_back(line); });
    ASSERT_TRUE(Drive(driver));
    ASSERT_FALSE(driver.Failed()) << driver.Failure();
    EXPECT_EQ(Said("autoplay:   timed event: offer accepted"), 1);
    EXPECT_TRUE(TimeLevelEventController::IsEventActive());
    // Level 1 is finished before the offer comes, so it does not count: three levels played give
    // 2.
    EXPECT_EQ(Event().GetEventData().CompletedLevelCount, 2) << "levels 2 and 3";
}

TEST_F(TimedEventAutoplayTest, PlaysTheLastLevelsOfARunningEventAndTakesTheRewardWithItsVideo) {
    PlayerData::CurrentLevelId(1);
    Engine::PlayerPrefs::SetInt(TimeLevelEventController::kIsEventActiveKey, 1);
    // With 28 of 30 levels done the event needs two more, which the driver's three levels cover.
    Engine::PlayerPrefs::SetString("EventSaveDataJson", "{\"CompletedLevelCount\":28,\"RequestedLevelCount\":30}");
    Engine::PlayerPrefs::SetString("TimeSaveJson", "2026-03-14T08:00:00");
    // The clock is fixed one hour after the saved time, so the result does not depend on the
    // machine's date.
    world->GetClock().SetUtcNow(Engine::DateTime::FromParts(2026, 3, 14, 9, 0, 0));
    hub = BuildGameScene();
    ASSERT_TRUE(hub);
    // Taken before the run, so that the last check measures the gain and not the starting stock.
    const int hints = hub->HintUtilityController->GetOwnedHintCount();
    AutoplayDriver driver(3, [this](const std::string& line) { lines.push_back(line); });
    ASSERT_TRUE(Drive(driver));
    ASSERT_FALSE(driver.Failed()) << driver.Failure();
    EXPECT_EQ(Said("autoplay:   timed event: reward taken with its video"), 1);
    EXPECT_EQ(Said("autoplay:   timed event: offer accepted"), 0) << "an event running at start-up offers nothing";
    EXPECT_FALSE(TimeLevelEventController::IsEventActive());
    EXPECT_EQ(hub->HintUtilityController->GetOwnedHintCount() - hints, 6);
}

}  // namespace

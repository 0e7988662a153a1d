/*
 * Runs the level timer and the level events against a simulated world and compares durations, log
 * lines and analytics calls exactly. The timer tests move the world's time on and flip the shared
 * pause state between a start and a stop. The event tests fill an extra-parameter slot, send an
 * event and read back what a recording sink received. Timer, sink and parameter slots are static
 * on LevelUtility, so steps within a test build on one another and their order matters.
 */
#include "publisher/framework/LevelUtility.h"
#include "publisher/framework/PlayerDataManager.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/net/LoopbackSntpServer.h"
#include "publisher/framework/DateTimeUtility.h"
#include "publisher/framework/PauseStateManager.h"
#include "publisher/framework/PlayerData.h"
#include "tests/publisher/framework/HollinFixture.h"

namespace {

using namespace OrvendellGames::GameUtilities;
using Utilities::LevelUtility;
using OrvendellGames::Tinkwell::Managers::PauseStateManager;

// Records what reached the analytics seam, one line a call.
class RecordingAnalytics final : public Models::ILevelAnalytics {
public:
    // Kept in call order, because the tests compare the whole list and not just its contents.
    std::vector<std::string> Sent;
    // Level 7 with kind "start" gives "LV7_start", the name that then arrives in
    // SendAttributionEvent.
    std::string LevelEventName(uint64_t level, std::string_view kind) override {
        return "LV" + std::to_string(level) + "_" + std::string(kind);
    }
    void SendAttributionEvent(const std::string& name) override { Sent.push_back("attribution " + name); }
    void SendLevelStart(const std::string& level, const Models::AnalyticsParameters& p) override {
        Sent.push_back("start " + level + Describe(p));
    }
    void SendLevelEnd(const std::string& level, bool success, const Models::AnalyticsParameters& p) override {
        Sent.push_back(std::string(success ? "success " : "failure ") + level + Describe(p));
    }
    void SendLevelUp(uint64_t level, const Models::AnalyticsParameters& p) override {
        Sent.push_back("up " + std::to_string(level) + Describe(p));
    }

private:
    // Every pair brings its own leading space, so {"stars", 3} adds " stars=3" and an empty set
    // adds nothing.
    static std::string Describe(const Models::AnalyticsParameters& p) {
        std::string out;
        for (const auto& [key, value] : p) out += " " + key + "=" + value.ToString();
        return out;
    }
};

class LevelUtilityTest : public FrameworkTesting::HollinFixture {
protected:
    static void Pause(bool paused) { PauseStateManager::Paused.Value(paused); }
    void Seconds(double s) { world->Advance(s, 0.5); }
};

TEST_F(LevelUtilityTest, TimerLeavesOutEndedPausesOnly) {
    LevelUtility::StartLevelTimer();
    Seconds(10);
    Pause(true);
    Seconds(20);
    Pause(false);
    Seconds(30);
    // 60 seconds pass in all, and the 20 of the finished pause come off, leaving 40.
    EXPECT_NEAR(LevelUtility::StopLevelTimer(), 40.0, 1e-6);
    EXPECT_THAT(Lines("LevelUtility"), testing::Contains(testing::HasSubstr("Level had been paused for 20 seconds.")));

    // A pause still running when the timer stops is not subtracted.
    LevelUtility::StartLevelTimer();
    Seconds(15);
    Pause(true);
    Seconds(5);
    // 15 + 5 seconds with nothing taken off, and the pause state is deliberately left on for the
    // third measurement.
    EXPECT_NEAR(LevelUtility::StopLevelTimer(), 20.0, 1e-6);
    // The measurement is fresh: stopping again has no start.
    EXPECT_EQ(LevelUtility::StopLevelTimer(), 0.0);

    // That pause began before the next start and ends within it: it belongs to neither.
    LevelUtility::StartLevelTimer();
    Seconds(12);
    Pause(false);
    Seconds(8);
    // 12 + 8 seconds: ending the inherited pause must not take away the 12 seconds before it
    // ended.
    EXPECT_NEAR(LevelUtility::StopLevelTimer(), 20.0, 1e-6);
}

// A network-clock sync that arrives mid-level, an hour off the device's clock, leaves the
// duration as the device measured it.
TEST_F(LevelUtilityTest, TimerKeepsToTheDeviceClockWhenTheNetworkClockSyncsMidLevel) {
    using OrvendellGames::Tinkwell::Utilities::DateTimeUtility;
    // The synced state is static, so it is cleared here to begin unsynced and again at the end to
    // leave no offset behind.
    DateTimeUtility::ResetForTests();
    // Read right before the timer starts, with no time advanced between, so both share one
    // starting point.
    const Engine::DateTime started = world->GetClock().UtcNow();
    LevelUtility::StartLevelTimer();
    Seconds(10);
    Platform::Net::LoopbackSntpServer server(Platform::Net::LoopbackSntpServer::AnswerAt(started.AddHours(1)));
    DateTimeUtility::SetServer(server.Settings(5));
    DateTimeUtility::Start();
    // Waiting for the sync steps the world for a length not known beforehand, so the expected
    // duration is taken from the device clock and not written as 20.
    ASSERT_TRUE(EngineTest::StepUntilFromWorker(*world, [] { return DateTimeUtility::Synced(); }));
    Seconds(10);
    const double measured = (world->GetClock().UtcNow() - started).TotalSeconds();
    // A timer that moved to the network clock halfway would be off by about 3600 seconds.
    EXPECT_NEAR(LevelUtility::StopLevelTimer(), measured, 1e-6);
    DateTimeUtility::ResetForTests();
}

TEST_F(LevelUtilityTest, TimerNeverStartedReportsZero) {
    // A complete pause with no start before it must neither count as a start nor give a negative
    // duration.
    Pause(true);
    Pause(false);
    EXPECT_EQ(LevelUtility::StopLevelTimer(), 0.0);
    EXPECT_TRUE(Engine::Log::Contains("Timer has not been started.", Engine::LogType::Error));
}

TEST_F(LevelUtilityTest, LevelEventsCarryTheirExtraParametersOnce) {
    auto analytics = std::make_shared<RecordingAnalytics>();
    LevelUtility::SetAnalytics(analytics);
    LevelUtility::LevelStartExtraParameters = Models::AnalyticsParameters{{"mode", "hard"}};
    LevelUtility::SendLevelStartEvents(7);
    // The first send used up "mode", so this one goes out bare.
    LevelUtility::SendLevelStartEvents(7);
    LevelUtility::LevelCompleteExtraParameters = Models::AnalyticsParameters{{"stars", 3}};
    LevelUtility::SendLevelCompleteEvents(7);
    LevelUtility::SendLevelFailEvents(8);
    // Every send makes two records, attribution first and then the level event; complete and fail
    // share SendLevelEnd and differ in its success flag.
    EXPECT_THAT(analytics->Sent,
                testing::ElementsAre("attribution LV7_start", "start level7 mode=hard", "attribution LV7_start",
                                     "start level7", "attribution LV7_complete", "success level7 stars=3",
                                     "attribution LV8_fail", "failure level8"));
}

TEST_F(LevelUtilityTest, WithoutAnalyticsEventsAreSkippedAndTheirParametersStillUsedUp) {
    LevelUtility::LevelFailExtraParameters = Models::AnalyticsParameters{{"reason", "time"}};
    LevelUtility::SendLevelFailEvents(3);
    // The slot is emptied even though no sink was there to receive it, so "reason" cannot leak
    // into the later event for level 3.
    EXPECT_FALSE(LevelUtility::LevelFailExtraParameters.has_value());
    auto analytics = std::make_shared<RecordingAnalytics>();
    LevelUtility::SetAnalytics(analytics);
    LevelUtility::SendLevelFailEvents(3);
    EXPECT_THAT(analytics->Sent, testing::ElementsAre("attribution LV3_fail", "failure level3"));
}

TEST_F(LevelUtilityTest, LevelUpCountsSavesAndSendsTheNewLevel) {
    Managers::PlayerDataManager::Instance().Initialize();
    ASSERT_EQ(Models::PlayerData::Level(), 1u);
    auto analytics = std::make_shared<RecordingAnalytics>();
    LevelUtility::SetAnalytics(analytics);
    LevelUtility::LevelUpExtraParameters = Models::AnalyticsParameters{{"coins", 5}};
    LevelUtility::LevelUp(true, true);
    LevelUtility::LevelUpExtraParameters = Models::AnalyticsParameters{{"coins", 5}};
    // With both flags false the level still rises and the parameters are still used up, but
    // nothing is sent.
    LevelUtility::LevelUp(false, false);
    EXPECT_EQ(Models::PlayerData::Level(), 3u);
    EXPECT_FALSE(LevelUtility::LevelUpExtraParameters.has_value());
    // Only the first call appears, and it carries 2, the level reached, not 1, the level left.
    EXPECT_THAT(analytics->Sent, testing::ElementsAre("attribution LV2_up", "up 2 coins=5"));
    EXPECT_THAT(Lines("LevelUtility"), testing::Contains(FormattedLine("Level is now 3")));
}

}  // namespace

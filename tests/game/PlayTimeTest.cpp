/*
 * Checks how game time adds up in the stored seconds and how the hours since install are worked
 * out from a stored date text. TimeManager reads both values from PlayerData and writes them back,
 * so tests seed the store, make a manager, let frames pass and look at the store again. The clock
 * is pinned to 09:00 UTC, which makes the expected hours exact. The final test runs the whole game
 * scene twice to see both values carried over.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "engine/core/Application.h"
#include "engine/core/DateTime.h"
#include "engine/core/Log.h"
#include "game/Scripts/Data/PlayerData.h"
#include "game/Scripts/Managers/GameManager.h"
#include "game/Scripts/Managers/TimeManager.h"
#include "tests/game/GameFixture.h"

namespace {

using namespace PelliquinStudio::Scripts;
using Data::PlayerData;
using Engine::DateTime;

class PlayTimeTest : public GameTesting::GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        world->GetClock().SetUtcNow(DateTime::FromParts(2026, 3, 14, 9, 0, 0, 0, Engine::DateTimeKind::Utc));
        // With no local offset, a text without a zone and one marked as UTC mean the same moment,
        // so both 06:30 forms give 2.5 hours.
        world->GetClock().SetLocalOffset({});
        // The device language is global state that some cases change; it is kept here and put back
        // in TearDown so that later tests do not inherit it.
        language = Engine::SystemInfo::systemLanguage;
    }
    void TearDown() override {
        Engine::SystemInfo::systemLanguage = language;
        GameFixture::TearDown();
    }
    // The manager comes back uninitialized, and in that state it does not count frames by itself.
    static TimeManager* Make() { return Engine::GameObject::Create("Time")->AddComponent<TimeManager>(); }

    std::string language;
};

// One call after one frame: the frame's game time joins the stored seconds.
struct FrameCase {
    std::string name;
    float stored;
    // Length of the one frame in seconds.
    double frame;
    int minutes;
    float after;
};
void PrintTo(const FrameCase& c, std::ostream* os) { *os << c.name; }

class PlayTimeFrames : public PlayTimeTest, public testing::WithParamInterface<FrameCase> {};

// Stored 119.9 s plus a 0.2 s frame gives 120.1 s, which is 2 whole minutes; 59 s plus 0.25 s
// gives 59.25 s and stays at 0, since minutes are cut off and not rounded.
TEST_P(PlayTimeFrames, AddTheLastFrameAndAnswerWholeMinutes) {
    const FrameCase& c = GetParam();
    PlayerData::PlayTimeSecond(c.stored);
    TimeManager* time = Make();
    Step(c.frame);
    // This call itself adds the last frame to the store, so the stored value is checked after it.
    EXPECT_EQ(time->CurrentPlayTime(), c.minutes);
    EXPECT_NEAR(PlayerData::PlayTimeSecond(), c.after, 1e-3);
}

INSTANTIATE_TEST_SUITE_P(Cases, PlayTimeFrames,
                         testing::Values(FrameCase{"CrossesTheSecondMinute", 119.9f, 0.2, 2, 120.1f},
                                         FrameCase{"FirstFrameOfAFreshInstall", 0.0f, 1.0 / 60, 0, 1.0f / 60},
                                         FrameCase{"JustBelowAMinuteStaysBelow", 59.0f, 0.25, 0, 59.25f}),
                         [](const auto& info) { return info.param.name; });

TEST_F(PlayTimeTest, OnceInitializedTheManagerCountsEveryFrameOfTheScene) {
    TimeManager* time = Make();
    Play(1.0);
    EXPECT_EQ(PlayerData::PlayTimeSecond(), 0.0f) << "not before the hub initialized it";
    time->Initialize(nullptr);
    Play(3.0);
    // Two frames of slack allow for how the first and last frames of the stretch are counted.
    EXPECT_NEAR(PlayerData::PlayTimeSecond(), 3.0f, 2 * kFrame);
}

// The install start as earlier versions and this one stored it, read at 09:00.
struct StartCase {
    std::string name;
    std::string stored;
    std::string deviceLanguage;
    // Expected hours between the stored start and 09:00.
    double hours;
    // True when the stored text is replaced by the current time.
    bool restarted;
};
void PrintTo(const StartCase& c, std::ostream* os) { *os << c.name; }

class InstallStart : public PlayTimeTest, public testing::WithParamInterface<StartCase> {};

TEST_P(InstallStart, ReadsIsoThenTheDeviceCultureAndRestartsOnWhatItCannotRead) {
    const StartCase& c = GetParam();
    Engine::SystemInfo::systemLanguage = c.deviceLanguage;
    PlayerData::InitialDate(c.stored);
    TimeManager* time = Make();
    // Asking for the elapsed time is what replaces an unusable start, so it comes before the look
    // at the stored text. A readable start is left exactly as written, even in a device format.
    EXPECT_NEAR(time->ElapsedTimeFromInstall(), c.hours, 1e-6);
    EXPECT_EQ(PlayerData::InitialDate(), c.restarted ? "2026-03-14T09:00:00.0000000" : c.stored);
    // Empty and blank texts restart silently; only a text with content that cannot be read also
    // logs a warning.
    const bool unreadable = c.restarted && !c.stored.empty() && c.stored.find_first_not_of(' ') != std::string::npos;
    EXPECT_EQ(Engine::Log::Contains("cannot be read; counting from now", Engine::LogType::Warning), unreadable);
}

// The same moment is written in several cultures' formats. The Arabic case reads month first, from
// 21:00 the evening before to 09:00, so 12 hours. The day-first text puts 14 in the month's place
// on an English device, cannot be read and restarts.
INSTANTIATE_TEST_SUITE_P(
    Cases, InstallStart,
    testing::Values(StartCase{"FreshInstallStartsNow", "", "en", 0.0, true},
                    StartCase{"BlankStartsNow", "   ", "en", 0.0, true},
                    StartCase{"IsoFromThisVersion", "2026-03-14T06:30:00.0000000", "tr", 2.5, false},
                    StartCase{"IsoWithAnOffset", "2026-03-14T06:30:00Z", "en", 2.5, false},
                    StartCase{"EnglishDeviceText", "3/14/2026 6:30:00 AM", "en", 2.5, false},
                    StartCase{"TurkishDeviceText", "14.03.2026 06:30:00", "tr", 2.5, false},
                    StartCase{"GermanDeviceTextWithoutSeconds", "13.03.2026 09:00", "de", 24.0, false},
                    StartCase{"ArabicDeviceFallsToTheInvariantForm", "03/13/2026 21:00:00", "ar", 12.0, false},
                    StartCase{"DayFirstTextOnAnEnglishDeviceRestarts", "14/03/2026 06:30:00", "en", 0.0, true},
                    StartCase{"GarbageRestarts", "yesterday-ish", "en", 0.0, true}),
    [](const auto& info) { return info.param.name; });

TEST_F(PlayTimeTest, TheRecordedStartAndThePlayTimeSurviveARelaunch) {
    StartLocalization("en");
    ASSERT_TRUE(BuildGameScene());
    // Compares down to the whole second and leaves the fraction open.
    EXPECT_TRUE(PlayerData::InitialDate().starts_with("2026-03-14T09:00:00.")) << PlayerData::InitialDate()
                                                                               << ": the first launch records its start";
    Play(2.0);
    const float played = PlayerData::PlayTimeSecond();
    EXPECT_NEAR(played, 2.0f, 2 * kFrame);

    Engine::Destroy(GameManager::Instance()->gameObject());
    // One frame lets the destruction take effect before a second hub is built.
    Step(kFrame);
    // Moves the wall clock on by three hours without playing, so the install age grows while the
    // play time does not.
    world->GetClock().AdvanceRealTime(3 * 3600.0);
    // Clears the first launch's messages, so the line checked below can only come from the second.
    Engine::Log::ClearCaptured();
    GameManager* hub = BuildGameScene();
    ASSERT_TRUE(hub);
    EXPECT_TRUE(Engine::Log::Contains("Installed 3 hours ago; played 0 minutes", Engine::LogType::Log));
    // The tolerance of 0.01 hours is 36 seconds, enough to cover the two seconds played.
    EXPECT_NEAR(hub->TimeManager->ElapsedTimeFromInstall(), 3.0, 0.01);
    EXPECT_GE(PlayerData::PlayTimeSecond(), played) << "the count goes on from what was stored";
}

}  // namespace

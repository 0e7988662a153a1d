/*
 * Checks when the daily reminder is scheduled, what it carries and when it is cancelled. The
 * parameterized cases feed fixed local times straight to the delivery arithmetic. Most other tests
 * fix the clock, start the notification module, hook a manager to the focus signal and drive it
 * with simulated focus changes, then read the outcome from the scheduled list and the stored flag.
 * Two tests reach the manager through the built scene and the booted game instead.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/DateTime.h"
#include "engine/core/Log.h"
#include "engine/data/Resources.h"
#include "game/Scripts/Data/PlayerData.h"
#include "game/Scripts/Data/RemoteConfigAdmost.h"
#include "game/Scripts/Managers/DailyNotificationManager.h"
#include "game/Scripts/Managers/GameManager.h"
#include "platform/os/LocalNotifications.h"
#include "publisher/notifications/Corvith.h"
#include "publisher/remoteconfig/Solvane.h"
#include "tests/game/GameFixture.h"

namespace {

using namespace PelliquinStudio::Scripts;
using Data::PlayerData;
using Engine::DateTime;
using Engine::TimeSpan;
using OrvendellGames::CorvithModule::Corvith;

const char* const kTexts =
    R"({"LocalNotifications": [{"NotificationTitle": "Puzzle time", "NotificationBody": "A new picture waits"},
                               {"NotificationTitle": "Come back", "NotificationBody": "Your puzzle misses you"}]})";

// The minutes from a local time to the target hour and the drawn minutes.
struct DeliveryCase {
    // Becomes part of the generated test name, so it has to be unique and hold only letters,
    // digits or underscores.
    std::string name;
    int hour, minute;
    int targetHour, minutes;
    int expected;
};
void PrintTo(const DeliveryCase& c, std::ostream* os) {
    *os << c.name;
}

class ReminderTime : public testing::TestWithParam<DeliveryCase> {};

TEST_P(ReminderTime, CountsWholeHoursToTheTargetThenTheDrawnMinutes) {
    const DeliveryCase& c = GetParam();
    const DateTime now = DateTime::FromParts(2026, 3, 14, c.hour, c.minute, 0);
    EXPECT_EQ(DailyNotificationManager::MinutesUntilDelivery(now, c.targetHour, c.minutes), c.expected);
}

// Only the hour of the start time counts: 18:45 with target 19 and 30 drawn minutes gives (19 -
// 18) * 60 + 30 = 90, which lands at 20:15. Equal hours count as zero, so 19:50 still fires today,
// 58 minutes on. A target hour already passed wraps round the day: 21 to 20 is 23 hours.
INSTANTIATE_TEST_SUITE_P(
    Cases, ReminderTime,
    testing::Values(DeliveryCase{"QuarterToSevenAimsAtQuarterPastEight", 18, 45, 19, 30, 90},
                    DeliveryCase{"InsideTheTargetHourStillGoesToday", 19, 50, 19, 58, 58},
                    DeliveryCase{"PastTheTargetWaitsForTomorrow", 21, 10, 20, 0, 23 * 60},
                    DeliveryCase{"EightOClockForSevenIsTomorrow", 20, 0, 19, 15, 23 * 60 + 15},
                    DeliveryCase{"JustAfterMidnight", 0, 5, 20, 58, 20 * 60 + 58},
                    DeliveryCase{"SevenInTheMorning", 7, 0, 19, 0, 12 * 60}),
    [](const auto& info) { return info.param.name; });

class DailyNotificationTest : public GameTesting::GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        // 18:45 local time.
        world->GetClock().SetUtcNow(
            DateTime::FromParts(2026, 3, 14, 16, 45, 0, 0, Engine::DateTimeKind::Utc));
        // 16:45 UTC plus these two hours makes the local 18:45, whatever time zone the test
        // machine is in.
        world->GetClock().SetLocalOffset(TimeSpan::FromHours(2));
    }
    // Grants permission and starts the remote configuration before the notification module, then
    // steps frames until that module reports ready. A focus loss before that point schedules
    // nothing.
    void StartNotifications() {
        Platform::Os::LocalNotifications::Instance().SetPermissionStatus(
            Platform::Os::PermissionStatus::Allowed);
        OrvendellGames::SolvaneModule::Solvane::Instance().Initialize();
        Corvith::Instance().Initialize();
        ASSERT_TRUE(StepFastUntil([] { return Corvith::Instance().Ready(); }))
            << "the notification module never started";
    }
    // A manager with the texts, hooked to focus changes as the hub hooks it.
    DailyNotificationManager* Hooked(const std::string& texts = kTexts) {
        auto* daily = Engine::GameObject::Create("Daily")->AddComponent<DailyNotificationManager>();
        daily->ParseNotificationTexts(texts);
        // Adding the handler with its component ties the hook to the component's life, which the
        // last test relies on.
        Engine::Application::focusChanged.Add(daily, &DailyNotificationManager::OnFocusStateChanged);
        return daily;
    }
    // Returns a snapshot, so it has to be called again after a focus change to see the effect.
    static std::vector<Platform::Os::NotificationIntent> Scheduled() {
        return Platform::Os::LocalNotifications::Instance().Scheduled();
    }
};

TEST_F(DailyNotificationTest, TheFirstFocusLossSchedulesTheEveningReminderEveryDay) {
    StartNotifications();
    Hooked();
    Engine::Application::SetFocus(false);
    const auto scheduled = Scheduled();
    ASSERT_EQ(scheduled.size(), 1u);
    EXPECT_EQ(scheduled[0].Id, DailyNotificationManager::kNotificationId);
    const auto& sent = scheduled[0].Notification;
    EXPECT_TRUE(sent.Title == "Puzzle time" || sent.Title == "Come back") << sent.Title;
    // Which entry is drawn is left open, but title and body must come from the same one.
    EXPECT_EQ(sent.Text, sent.Title == "Puzzle time" ? "A new picture waits" : "Your puzzle misses you");
    ASSERT_TRUE(sent.RepeatInterval);
    EXPECT_EQ(*sent.RepeatInterval, TimeSpan::FromHours(24));
    // The fire time is in local time. Measuring it against UTC would add the two-hour offset and
    // break both bounds below.
    const DateTime localNow = world->GetClock().Now();
    const double minutes = (sent.FireTime - localNow).TotalSeconds() / 60;
    // 18:45 with the target at 19 or 20 (one or two hours) and the minutes drawn from 0 to 58.
    EXPECT_GE(minutes, 60 - 0.01);
    EXPECT_LE(minutes, 2 * 60 + 58 + 0.01);
    EXPECT_EQ(PlayerData::IsNotificationSet(), 1);
}

TEST_F(DailyNotificationTest, ItActsOnOneFocusChangeForEachHookUp) {
    StartNotifications();
    Hooked();
    Engine::Application::SetFocus(false);
    Engine::Application::SetFocus(true);   // the handler has left the signal: nothing is cancelled
    Engine::Application::SetFocus(false);  // and nothing scheduled again
    EXPECT_EQ(Scheduled().size(), 1u);
    EXPECT_EQ(PlayerData::IsNotificationSet(), 1);
}

TEST_F(DailyNotificationTest, AFocusGainCancelsTheReminderOnlyInTheFirstSession) {
    StartNotifications();
    Hooked();
    Engine::Application::SetFocus(false);
    ASSERT_EQ(Scheduled().size(), 1u);
    PlayerData::IsFirstSession(0);
    // The first manager's handler was used up by the focus loss, so a new one is hooked before
    // each focus gain that has to be handled.
    Hooked();
    Engine::Application::SetFocus(true);
    EXPECT_EQ(Scheduled().size(), 1u) << "a later session keeps the reminder";
    EXPECT_EQ(PlayerData::IsNotificationSet(), 1);

    PlayerData::IsFirstSession(1);
    Hooked();
    Engine::Application::SetFocus(true);
    EXPECT_TRUE(Scheduled().empty());
    EXPECT_EQ(PlayerData::IsNotificationSet(), 0);
}

TEST_F(DailyNotificationTest, AReminderHeldFromAnEarlierLaunchIsNotScheduledAgain) {
    StartNotifications();
    // Only the stored flag is set while the scheduled list is still empty, so it is the flag that
    // holds the reminder back.
    PlayerData::IsNotificationSet(1);
    Hooked();
    Engine::Application::SetFocus(false);
    EXPECT_TRUE(Scheduled().empty());
}

TEST_F(DailyNotificationTest, TextsThatDoNotReadLeaveTheReminderWithoutTitleAndBody) {
    StartNotifications();
    // The outer closing brace is missing, so this is not valid JSON. The failed read costs only
    // the texts: the reminder is still scheduled, with empty ones.
    Hooked("{\"LocalNotifications\": [{\"NotificationTitle\": 3}]");
    EXPECT_TRUE(Engine::Log::Contains("the reminder texts do not read", Engine::LogType::Warning));
    Engine::Application::SetFocus(false);
    const auto scheduled = Scheduled();
    ASSERT_EQ(scheduled.size(), 1u);
    EXPECT_EQ(scheduled[0].Notification.Title, "");
    EXPECT_EQ(scheduled[0].Notification.Text, "");
}

TEST_F(DailyNotificationTest, AModuleNotYetStartedLeavesTheReminderForALaterLaunch) {
    Hooked();
    Engine::Application::SetFocus(false);
    EXPECT_TRUE(Scheduled().empty());
    EXPECT_EQ(PlayerData::IsNotificationSet(), 0) << "nothing is held, so a later launch schedules it";
    EXPECT_TRUE(Engine::Log::Contains("the notification module is not ready", Engine::LogType::Warning));
}

TEST_F(DailyNotificationTest, TheHubHooksTheReminderWithTheRemoteTexts) {
    StartNotifications();
    // The texts have to be in the configuration before the scene is built, because the manager
    // already holds both entries right after that.
    Engine::Resources::LoadConfig<Data::RemoteConfigAdmost>()->NotificationTextJson = kTexts;
    StartLocalization("en");
    GameManager* hub = BuildGameScene();
    ASSERT_TRUE(hub);
    ASSERT_TRUE(hub->DailyNotificationManager);
    EXPECT_EQ(hub->DailyNotificationManager->_dailyNotificationDatasContainer.LocalNotifications.size(), 2u);
    Engine::Application::SetFocus(false);
    ASSERT_EQ(Scheduled().size(), 1u);
    EXPECT_FALSE(Scheduled()[0].Notification.Title.empty());
}

TEST_F(DailyNotificationTest, TheBootedGameRemindsWithTheRemoteTextsOnAFocusLoss) {
    ASSERT_TRUE(BootGame().Ok());
    // Neither the module nor the hook is set up by this test, so booting has to do both before the
    // game counts as started.
    ASSERT_TRUE(StepFastUntil(App::Boot::GameStarted));
    GameManager* hub = GameManager::Instance();
    ASSERT_TRUE(hub && hub->DailyNotificationManager);
    EXPECT_EQ(hub->DailyNotificationManager->_dailyNotificationDatasContainer.LocalNotifications.size(), 3u)
        << "the shipped simulation's remote texts";
    Engine::Application::SetFocus(false);
    const auto scheduled = Scheduled();
    ASSERT_EQ(scheduled.size(), 1u);
    EXPECT_EQ(scheduled[0].Id, DailyNotificationManager::kNotificationId);
    EXPECT_FALSE(scheduled[0].Notification.Title.empty());
}

TEST_F(DailyNotificationTest, TheHookEndsWithTheManager) {
    StartNotifications();
    DailyNotificationManager* daily = Hooked();
    Engine::Destroy(daily->gameObject());
    // A frame runs after the destroy, so the check does not depend on the object going away at
    // once.
    Step(kFrame);
    Engine::Application::SetFocus(false);
    EXPECT_TRUE(Scheduled().empty());
    EXPECT_EQ(PlayerData::IsNotificationSet(), 0);
}

}  // namespace

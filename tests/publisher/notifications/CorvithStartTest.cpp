/*
 * Takes the module from its first Initialize call to its final report under the various
 * notification permissions. The start waits for remote configuration, asks for permission where
 * the status leaves it open, and only then sets up the platform and store. The simulated device
 * decides when and how the dialog is answered, and the world clock moves the wait along. Further
 * tests cover the registered channel, calls made after a refused start, and the debug actions that
 * list and check the stored notifications.
 */
#include <gtest/gtest.h>

#include "platform/sdk/kit/AnswerPlan.h"
#include "publisher/framework/PauseStateManager.h"
#include "publisher/notifications/AndroidNotificationPlatform.h"
#include "publisher/notifications/CorvithDebugger.h"
#include "tests/publisher/notifications/CorvithFixture.h"

namespace CorvithTesting {
namespace {

using OrvendellGames::CorvithModule::CorvithDebugger;
using Platform::Sdk::AnswerPlan;

struct PermissionCase {
    const char* name;
    PermissionStatus status;       // before the start
    PermissionStatus answer;       // of the dialog, when one is shown
    bool asks;
    InitializationResult result;
};

void PrintTo(const PermissionCase& c, std::ostream* os) { *os << c.name; }

class CorvithPermissionTest : public CorvithFixture, public ::testing::WithParamInterface<PermissionCase> {};

TEST_P(CorvithPermissionTest, TheStartEndsAsThePermissionSays) {
    const PermissionCase& c = GetParam();
    // The three second delay gives UserResponseDuration something to measure in the cases that
    // ask.
    Device().SetAnswer("RequestPermission", AnswerPlan::AfterDelay(3));
    // Set even where no dialog is expected. The refused cases have Allowed here, so a request made
    // by mistake would show in the call count.
    Device().SetPermissionAnswer(c.answer);
    Start(c.status);
    EXPECT_EQ(State(), c.result);
    EXPECT_EQ(Device().Calls().Calls("RequestPermission").size(), c.asks ? 1u : 0u);
    if (c.asks) {
        EXPECT_TRUE(Said(std::string("PermissionRequest: ") + std::string(Platform::Os::ToString(c.answer))));
        EXPECT_NEAR(Module().UserResponseDuration(), 3.0, 0.1) << "the dialog was up three seconds";
    } else {
        EXPECT_EQ(Module().UserResponseDuration(), 0);
    }
    if (c.result == InitializationResult::FailedToInitialize) {
        EXPECT_EQ(Module().FailureReason(), FailureReason::Disabled);
        // A failed start leaves neither a platform nor a saved store behind.
        EXPECT_EQ(Corvith::Platform(), nullptr);
        EXPECT_FALSE(Engine::PlayerPrefs::HasKey(Corvith::kStoreId)) << "no store opened";
    } else {
        EXPECT_NE(Corvith::Platform(), nullptr);
    }
}

// A refusal given in the dialog still ends in Initialized, while a status that was already denied
// or blocked before the start fails without asking. A pending request is requested again like a
// fresh one.
INSTANTIATE_TEST_SUITE_P(
    Statuses, CorvithPermissionTest,
    ::testing::Values(
        PermissionCase{"Allowed", PermissionStatus::Allowed, PermissionStatus::Allowed, false, InitializationResult::Initialized},
        PermissionCase{"AskedAndAllowed", PermissionStatus::NotRequested, PermissionStatus::Allowed, true, InitializationResult::Initialized},
        PermissionCase{"AskedAndRefused", PermissionStatus::NotRequested, PermissionStatus::Denied, true, InitializationResult::Initialized},
        PermissionCase{"DialogAlreadyUp", PermissionStatus::RequestPending, PermissionStatus::Allowed, true, InitializationResult::Initialized},
        PermissionCase{"Denied", PermissionStatus::Denied, PermissionStatus::Allowed, false, InitializationResult::FailedToInitialize},
        PermissionCase{"DeniedDontAskAgain", PermissionStatus::DeniedDontAskAgain, PermissionStatus::Allowed, false, InitializationResult::FailedToInitialize},
        PermissionCase{"BlockedForApp", PermissionStatus::NotificationsBlockedForApp, PermissionStatus::Allowed, false, InitializationResult::FailedToInitialize}),
    [](const auto& info) { return std::string(info.param.name); });

using CorvithStartTest = CorvithFixture;

TEST_F(CorvithStartTest, WaitsForRemoteConfigurationBeforeAsking) {
    Device().SetPermissionStatus(PermissionStatus::NotRequested);
    // The reverse of the fixture's Start: the module is initialized first, so it has to hold back
    // until remote configuration reports.
    Module().Initialize();
    world->Advance(2, 0.1);
    EXPECT_EQ(State(), InitializationResult::Initializing);
    EXPECT_TRUE(Said("Solvane is required for Corvith. Will continue after Solvane initialization"));
    // Two seconds have passed and the dialog must still not have been shown.
    EXPECT_TRUE(Device().Calls().Calls("RequestPermission").empty());
    Solvane::Instance().Initialize();  // no provider: it fails, and the module goes on all the same
    ASSERT_TRUE(FramesUntil(Final));
    EXPECT_EQ(State(), InitializationResult::Initialized);
    EXPECT_EQ(Device().Calls().Calls("RequestPermission").size(), 1u);
}

TEST_F(CorvithStartTest, ANeverAnsweredDialogKeepsTheModuleWaiting) {
    Device().SetAnswer("RequestPermission", AnswerPlan::Never());
    Device().SetPermissionStatus(PermissionStatus::NotRequested);
    Solvane::Instance().Initialize();
    Module().Initialize();
    // Two minutes without an answer must not end the start, so the wait for the user has no
    // timeout within that time.
    world->Advance(120, 0.5);
    EXPECT_EQ(State(), InitializationResult::Initializing);
    world->Advance(30, 0.5);
    Device().AnswerPendingRequests(PermissionStatus::Allowed);
    ASSERT_TRUE(FramesUntil(Final));
    EXPECT_EQ(State(), InitializationResult::Initialized);
    // 120 plus 30 seconds were spent waiting. The tolerance of one second leaves room for the
    // half-second frames.
    EXPECT_NEAR(Module().UserResponseDuration(), 150, 1);
}

TEST_F(CorvithStartTest, RegistersItsChannel) {
    Start();
    // The same id that a sent notification names as its channel, so the two have to stay equal.
    auto channel = Device().GetChannel("com.pelliquinstudio.puzzle_notifications");
    ASSERT_TRUE(channel);
    EXPECT_EQ(channel->Name, "Pelliquin Puzzle Notification Channel");
    EXPECT_EQ(channel->Description, "Application local notifications");
    EXPECT_EQ(channel->Importance, Platform::Os::NotificationImportance::Default);
    EXPECT_EQ(channel->Group, "");
    EXPECT_FALSE(channel->CanShowBadge);
    EXPECT_FALSE(channel->EnableLights);
    EXPECT_FALSE(channel->EnableVibration);
    EXPECT_FALSE(channel->CanBypassDnd);
}

// After a refused start nothing schedules, and the debug buttons read the store that was never
// opened as an empty list instead of failing.
TEST_F(CorvithStartTest, ARefusedStartIgnoresCallsAndTheDebugActionsSeeNoNotifications) {
    Start(PermissionStatus::Denied);
    ASSERT_EQ(State(), InitializationResult::FailedToInitialize);
    Corvith::ScheduleNotification(At(12, 0));
    Corvith::CancelNotification(1);
    Corvith::CancelAllScheduledNotifications();
    EXPECT_TRUE(Device().Scheduled().empty());
    EXPECT_TRUE(Said("ScheduleNotification is ignored: Corvith is not initialized."));
    // This line is logged even for a notification outside the window, so its absence shows that
    // the call ended before any scheduling step.
    EXPECT_FALSE(Said("Scheduled Notification ID: 1"));
    EXPECT_FALSE(Corvith::ValidateNotification(At(12, 0)));

    // Drops the lines of the start and the ignored calls, so that the exact comparison below sees
    // only the debug output.
    Engine::Log::ClearCaptured();
    CorvithDebugger::LogScheduledNotifications();
    CorvithDebugger::ValidateNotifications();
    // Validating an empty list writes nothing, so the count is the only line.
    EXPECT_EQ(Messages(), std::vector<std::string>{"Scheduled Notifications Count: 0"});
    EXPECT_FALSE(Engine::PlayerPrefs::HasKey(Corvith::kStoreId));
}

TEST_F(CorvithStartTest, TheDebugActionsListAndCheckTheStoredNotifications) {
    Start();
    Corvith::ScheduleNotification(At(12, 0, 0, 4));
    Corvith::ScheduleNotification(At(13, 0, 0, 5));
    Device().CancelScheduledNotification(5);  // gone from the device behind the module's back
    Engine::Log::ClearCaptured();
    CorvithDebugger::LogScheduledNotifications();
    CorvithDebugger::ValidateNotifications();
    const auto lines = Messages();
    // One count, then the two records, then the two validation results. A record spans several
    // lines of text but is a single log message.
    ASSERT_EQ(lines.size(), 5u);
    EXPECT_EQ(lines[0], "Scheduled Notifications Count: 2");
    EXPECT_EQ(lines[1], At(12, 0, 0, 4).ToString());
    EXPECT_EQ(lines[3], "4: True");
    // Id 5 is still in the stored list, so the False shows that validation asks the device.
    EXPECT_EQ(lines[4], "5: False");
}

TEST_F(CorvithStartTest, InjectRegistersTheConfigurationWithRemoteConfiguration) {
    Corvith::Inject();
    // Inject is enough to put the configuration on the list; the module itself must stay
    // unstarted.
    auto list = Solvane::Config()->ConfigLists;
    EXPECT_NE(std::find(list.begin(), list.end(), "CorvithConfig"), list.end());
    EXPECT_EQ(State(), InitializationResult::NotInitialized) << "the start-up sequencer starts the module";
}

}  // namespace
}  // namespace CorvithTesting

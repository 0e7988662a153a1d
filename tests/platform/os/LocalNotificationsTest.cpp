/*
 * Drives the notification singleton on a simulated device clock through permission requests,
 * delivery, taps, repeats, cancelling and the call log. The fixture resets the singleton, sets the
 * clock and registers the channel "game", which accepted sends must name. Time moves in two ways:
 * world->Advance runs the frames that permission answers need, while Sleep moves the clock that
 * makes notifications due. A due notification becomes displayed, and a tap on a displayed one
 * leaves an intent that can be fetched once.
 */
#include <gtest/gtest.h>

#include <limits>

#include "tests/platform/os/OsTestFixture.h"

using namespace Platform::Os;
using Platform::Sdk::AnswerPlan;
using Engine::DateTime;

namespace {

NotificationChannel Channel(std::string id, std::string name, NotificationImportance importance, std::string description) {
    NotificationChannel channel;
    channel.Id = std::move(id);
    channel.Name = std::move(name);
    channel.Importance = importance;
    channel.Description = std::move(description);
    return channel;
}

class Host : public Engine::Component {
    PQ_COMPONENT(Host)
};

class LocalNotificationsTest : public OsTest::OsTest {
protected:
    void SetUp() override {
        // The base SetUp resets the singleton, so the clock and the channel are set after it. The
        // registration here is also the first entry in the call log that the later tests read.
        OsTest::SetUp();
        world->GetClock().SetUtcNow(DateTime::FromParts(2026, 3, 1, 9, 0, 0, 0, Engine::DateTimeKind::Utc));
        world->GetClock().SetLocalOffset(Engine::TimeSpan::FromHours(2));
        ASSERT_TRUE(device.RegisterChannel(Channel("game", "Game", NotificationImportance::Default, "Reminders")));
    }
    // Local time on the device is 11:00 at the start.
    LocalNotification At(int hour, int minute, std::string data = {}) {
        LocalNotification n;
        n.Title = "Come back";
        n.Text = "A puzzle waits";
        // Read as local time on the device: At(12, 0) is due at 10:00 UTC, one hour after the
        // start. RepeatInterval stays unset, so the notification fires once unless the test gives
        // it an interval.
        n.FireTime = DateTime::FromParts(2026, 3, 1, hour, minute);
        n.IntentData = std::move(data);
        return n;
    }
    // Takes hours and runs no frames itself, so 0.02 moves the clock by 72 seconds. A planned
    // permission answer needs world->Advance instead.
    void Sleep(double hours) { world->GetClock().AdvanceRealTime(hours * 3600); }
    LocalNotifications& device = LocalNotifications::Instance();
};

TEST_F(LocalNotificationsTest, PermissionRequestIsAnsweredAsTheControlSideSays) {
    struct Case {
        const char* name;
        AnswerPlan plan;
        PermissionStatus answer;
        double pendingFor;     // seconds of frames still pending
        double resolvedAfter;  // further seconds until resolved
        PermissionStatus expected;
    };
    // The delayed row is still pending after 2.9 seconds, and 0.2 more carry it past the planned
    // 3. The other rows get about one frame of 0.02. The failing dialog has Allowed as the chosen
    // answer and still expects Denied, so a failure outranks that choice.
    const Case cases[] = {
        {"at once", AnswerPlan::Immediate(), PermissionStatus::Allowed, 0, 0.02, PermissionStatus::Allowed},
        {"player refuses", AnswerPlan::Immediate(), PermissionStatus::Denied, 0, 0.02, PermissionStatus::Denied},
        {"after three seconds", AnswerPlan::AfterDelay(3), PermissionStatus::Allowed, 2.9, 0.2, PermissionStatus::Allowed},
        {"dialog fails", AnswerPlan::Failure("Error"), PermissionStatus::Allowed, 0, 0.02, PermissionStatus::Denied},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Undoes the decision of the previous row. With Allowed still in place the next request
        // would come back already decided and never be pending.
        device.SetPermissionStatus(PermissionStatus::NotRequested);
        device.SetAnswer("RequestPermission", c.plan);
        device.SetPermissionAnswer(c.answer);
        auto request = device.RequestPermission();
        EXPECT_EQ(request->Status(), PermissionStatus::RequestPending);
        EXPECT_EQ(device.GetPermissionStatus(), PermissionStatus::RequestPending);
        if (c.pendingFor > 0) world->Advance(c.pendingFor, 0.1);
        EXPECT_EQ(request->Status(), PermissionStatus::RequestPending);
        world->Advance(c.resolvedAfter, 0.02);
        EXPECT_EQ(request->Status(), c.expected);
        EXPECT_EQ(device.GetPermissionStatus(), c.expected);
    }
}

// Writes result only after the wait has ended, so the test can tell a routine that still polls
// from a finished one. Both references are held across frames, so the variables behind them must
// outlive the routine.
Engine::Routine AskAndWait(std::shared_ptr<PermissionRequest>& request, PermissionStatus& result) {
    request = LocalNotifications::Instance().RequestPermission();
    PermissionRequest* r = request.get();  // kept alive by the test
    auto pending = [r] { return r->Status() == PermissionStatus::RequestPending; };
    co_await Engine::WaitWhile(pending);
    result = r->Status();
}

TEST_F(LocalNotificationsTest, ANeverAnsweredRequestWaitsForTheControlSide) {
    device.SetAnswer("RequestPermission", AnswerPlan::Never());
    auto* host = Engine::GameObject::Create("host")->AddComponent<Host>();
    std::shared_ptr<PermissionRequest> request;
    PermissionStatus result = PermissionStatus::NotRequested;
    Engine::StartRoutine(host, AskAndWait(request, result));
    world->Advance(60, 0.5);
    EXPECT_EQ(result, PermissionStatus::NotRequested) << "the routine still polls";
    // Answers the open request from outside its plan. The routine notices only when its condition
    // is polled again, hence the frame before the result is read.
    device.AnswerPendingRequests(PermissionStatus::DeniedDontAskAgain);
    Step();
    EXPECT_EQ(result, PermissionStatus::DeniedDontAskAgain);
}

TEST_F(LocalNotificationsTest, DecidedPermissionIsNotAskedAgain) {
    for (auto status : {PermissionStatus::Allowed, PermissionStatus::DeniedDontAskAgain,
                        PermissionStatus::NotificationsBlockedForApp}) {
        device.SetPermissionStatus(status);
        // A request that was really asked would stay pending under this plan, so getting the
        // decided status straight back shows that the plan was not used.
        device.SetAnswer("RequestPermission", AnswerPlan::Never());
        EXPECT_EQ(device.RequestPermission()->Status(), status);
    }
}

TEST_F(LocalNotificationsTest, ScheduledNotificationsAreDeliveredWhenTheDeviceClockPasses) {
    std::vector<std::pair<int, std::string>> received;
    device.NotificationReceived.Add([&](const NotificationIntent& n) { received.emplace_back(n.Id, n.Notification.IntentData); });
    ASSERT_TRUE(device.SendNotificationWithExplicitId(At(12, 0, "{\"Name\":\"daily\"}"), "game", 7));
    ASSERT_TRUE(device.SendNotificationWithExplicitId(At(15, 0), "game", 8));
    EXPECT_EQ(device.CheckScheduledNotificationStatus(7), NotificationStatus::Scheduled);
    EXPECT_EQ(device.CheckScheduledNotificationStatus(99), NotificationStatus::Unknown);

    // 0.99 hours bring the clock to 11:59:24, just short of id 7, and the next 0.02 to 12:00:36,
    // just past it. Read as UTC, the same fire time would not come until 14:00 local.
    Sleep(0.99);
    EXPECT_EQ(device.CheckScheduledNotificationStatus(7), NotificationStatus::Scheduled) << "local time, not UTC";
    Sleep(0.02);
    EXPECT_EQ(device.CheckScheduledNotificationStatus(7), NotificationStatus::Delivered);
    EXPECT_EQ(device.CheckScheduledNotificationStatus(8), NotificationStatus::Scheduled);
    ASSERT_EQ(received.size(), 1u);
    EXPECT_EQ(received[0], std::make_pair(7, std::string("{\"Name\":\"daily\"}")));

    ASSERT_TRUE(device.SimulateTap(7));
    auto intent = device.GetLastNotificationIntent();
    ASSERT_TRUE(intent);
    EXPECT_EQ(intent->Id, 7);
    EXPECT_EQ(intent->ChannelId, "game");
    EXPECT_FALSE(device.SimulateTap(8)) << "not displayed yet";

    // Cancelling forgets the id, so its status becomes Unknown. Ten hours take the clock past
    // 22:00, and the unchanged count shows that the 15:00 notification never fired.
    device.CancelScheduledNotification(8);
    Sleep(10);
    EXPECT_EQ(device.CheckScheduledNotificationStatus(8), NotificationStatus::Unknown);
    EXPECT_EQ(received.size(), 1u);
}

// Asked on every resume, the device must not report one tap twice.
TEST_F(LocalNotificationsTest, AnOpenedNotificationIsHandedOverOnce) {
    // 11:00 is the current local time, so the notification is due as soon as it is sent and can be
    // tapped without moving the clock.
    ASSERT_TRUE(device.SendNotificationWithExplicitId(At(11, 0, "first"), "game", 1));
    ASSERT_TRUE(device.SimulateTap(1));
    auto intent = device.GetLastNotificationIntent();
    ASSERT_TRUE(intent);
    EXPECT_EQ(intent->Notification.IntentData, "first");
    EXPECT_FALSE(device.GetLastNotificationIntent()) << "already handed over";

    // Reuses id 1 on purpose: an intent is spent per tap, not remembered per id, so the second tap
    // is handed over as well.
    ASSERT_TRUE(device.SendNotificationWithExplicitId(At(11, 0, "second"), "game", 1));
    ASSERT_TRUE(device.SimulateTap(1));
    ASSERT_TRUE(device.GetLastNotificationIntent()) << "a new tap of the same id counts";
    device.SetLastNotificationIntent(NotificationIntent{2, "game", At(11, 0)});
    EXPECT_EQ(device.GetLastNotificationIntent()->Id, 2);
    EXPECT_FALSE(device.GetLastNotificationIntent());
}

TEST_F(LocalNotificationsTest, RepeatingNotificationsStayScheduled) {
    auto n = At(11, 30);
    n.RepeatInterval = Engine::TimeSpan::FromHours(24);
    ASSERT_TRUE(device.SendNotificationWithExplicitId(n, "game", 1));
    int deliveries = 0;
    device.NotificationReceived.Add([&](const NotificationIntent&) { ++deliveries; });
    Sleep(1);
    EXPECT_EQ(device.CheckScheduledNotificationStatus(1), NotificationStatus::Scheduled);
    ASSERT_EQ(device.Scheduled().size(), 1u);
    // At 12:00 the 11:30 delivery has gone out, and the entry has moved on by its interval of 24
    // hours instead of leaving the schedule.
    EXPECT_EQ(device.Scheduled()[0].Notification.FireTime, DateTime::FromParts(2026, 3, 2, 11, 30));
    EXPECT_EQ(device.Displayed().size(), 1u);
    Sleep(24 * 3);  // three days asleep: one more delivery, next one still ahead
    device.DeliverDue();
    // The clock now stands at 12:00 on 4 March. The 11:30 times of 2, 3 and 4 March have all
    // passed, yet they collapse into one delivery, and the next one is due on 5 March.
    EXPECT_EQ(deliveries, 2);
    EXPECT_GT(device.Scheduled()[0].Notification.FireTime, world->GetClock().Now());
}

TEST_F(LocalNotificationsTest, ARepeatPastTheCalendarEndsTheRepeats) {
    // Neither interval leaves room for a next date. Added to a positive tick count, the first
    // overflows 64 bits and the second passes the last date, so the notification must end as
    // Delivered and not fire again on the second DeliverDue.
    for (int64_t ticks : {std::numeric_limits<int64_t>::max(), DateTime::MaxTicks}) {
        auto n = At(11, 0);
        n.RepeatInterval = Engine::TimeSpan{ticks};
        int deliveries = 0;
        device.NotificationReceived.Add([&](const NotificationIntent&) { ++deliveries; });
        ASSERT_TRUE(device.SendNotificationWithExplicitId(n, "game", 1));
        device.DeliverDue();
        device.DeliverDue();
        EXPECT_EQ(deliveries, 1) << ticks;
        EXPECT_EQ(device.CheckScheduledNotificationStatus(1), NotificationStatus::Delivered) << ticks;
        // The handler refers to the deliveries counter of this pass, so it has to go before that
        // variable does.
        device.NotificationReceived.Clear();
    }
}

TEST_F(LocalNotificationsTest, CancelReplaceAndRefusals) {
    ASSERT_TRUE(device.SendNotificationWithExplicitId(At(12, 0), "game", 1));
    ASSERT_TRUE(device.SendNotificationWithExplicitId(At(13, 0), "game", 2));
    // Carries the id of the 12:00 entry and therefore replaces it: two entries remain, and the new
    // one stands second, behind id 2 at 13:00.
    auto replaced = At(14, 0);
    replaced.Title = "Replaced";
    ASSERT_TRUE(device.SendNotificationWithExplicitId(replaced, "game", 1));
    ASSERT_EQ(device.Scheduled().size(), 2u);
    EXPECT_EQ(device.Scheduled()[1].Notification.Title, "Replaced");

    Sleep(2.5);  // 13:30: id 2 shown, id 1 (now 14:00) pending
    device.CancelAllDisplayedNotifications();
    // A delivered id is forgotten once its display is cleared. Id 1 is still scheduled although
    // 12:00 has passed, so its replaced time no longer counts.
    EXPECT_EQ(device.CheckScheduledNotificationStatus(2), NotificationStatus::Unknown);
    EXPECT_EQ(device.CheckScheduledNotificationStatus(1), NotificationStatus::Scheduled);
    device.CancelAllScheduledNotifications();
    EXPECT_TRUE(device.Scheduled().empty());

    // Three refusals that must leave the schedule empty: a channel nobody registered, a repeat of
    // zero ticks, which could never move the fire time forward, and a channel without an id.
    EXPECT_FALSE(device.SendNotificationWithExplicitId(At(15, 0), "nope", 3));
    EXPECT_TRUE(Engine::Log::Contains("not registered", Engine::LogType::Error));
    auto badRepeat = At(15, 0);
    badRepeat.RepeatInterval = Engine::TimeSpan{0};
    EXPECT_FALSE(device.SendNotificationWithExplicitId(badRepeat, "game", 4));
    EXPECT_FALSE(device.RegisterChannel(Channel("", "No id", NotificationImportance::High, "")));
    EXPECT_TRUE(device.Scheduled().empty());
}

TEST_F(LocalNotificationsTest, CallsAreRecordedInOrderWithTheirArguments) {
    auto n = At(12, 0, "data");
    n.SmallIcon = "icon_small";
    device.SendNotificationWithExplicitId(n, "game", 5);
    device.CancelScheduledNotification(5);
    const auto& log = device.Calls();
    EXPECT_EQ(log.Names(), (std::vector<std::string>{"RegisterChannel", "SendNotification", "CancelScheduledNotification"}));
    auto send = log.Last("SendNotification");
    // Arguments are logged as text: the id as digits, the time in ISO form and the importance as
    // its number, not its name.
    EXPECT_EQ(send->Arg("id"), "5");
    EXPECT_EQ(send->Arg("smallIcon"), "icon_small");
    EXPECT_EQ(send->Arg("fireTime"), n.FireTime.ToIsoString());
    EXPECT_EQ(log.Calls("RegisterChannel")[0].Arg("importance"), "3");
    EXPECT_EQ(device.GetChannel("game")->Description, "Reminders");
}

TEST_F(LocalNotificationsTest, AChannelKeepsItsGroupAndFlags) {
    const auto fresh = device.Calls().Calls("RegisterChannel")[0];
    EXPECT_EQ(fresh.Arg("group"), "");
    EXPECT_EQ(fresh.Arg("showBadge"), "true") << "a new channel shows its badge";
    EXPECT_EQ(fresh.Arg("lights"), "false");

    NotificationChannel quiet = Channel("quiet", "Quiet", NotificationImportance::Low, "No noise");
    // Badge and lights are set against the defaults seen above, so a flag dropped on the way to
    // the stored channel or to the log shows up.
    quiet.Group = "reminders";
    quiet.CanShowBadge = false;
    quiet.EnableLights = true;
    quiet.EnableVibration = true;
    quiet.CanBypassDnd = true;
    ASSERT_TRUE(device.RegisterChannel(quiet));
    auto stored = device.GetChannel("quiet");
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->Group, "reminders");
    EXPECT_FALSE(stored->CanShowBadge);
    EXPECT_TRUE(stored->EnableLights);
    EXPECT_TRUE(stored->EnableVibration);
    EXPECT_TRUE(stored->CanBypassDnd);
    auto sent = device.Calls().Last("RegisterChannel");
    EXPECT_EQ(sent->Arg("group"), "reminders");
    EXPECT_EQ(sent->Arg("showBadge"), "false");
    EXPECT_EQ(sent->Arg("lights"), "true");
    EXPECT_EQ(sent->Arg("vibration"), "true");
    EXPECT_EQ(sent->Arg("bypassDnd"), "true");
}

}  // namespace

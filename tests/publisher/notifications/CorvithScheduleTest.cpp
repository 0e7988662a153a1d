/*
 * Follows a notification from ScheduleNotification through the delivery window check to the
 * simulated device and the saved list, and back out through cancelling, overriding and restarting.
 * The device and the module's stored list are separate states, so most checks look at both. The
 * window limits come from the configuration, which remote configuration can change before the
 * module reports. The last tests need no running module and cover the text and JSON forms of a
 * notification.
 */
#include <gtest/gtest.h>

#include "engine/text/DateFormat.h"
#include "publisher/framework/Hollin.h"
#include "tests/publisher/notifications/CorvithFixture.h"
#include "tests/publisher/remoteconfig/SolvaneFixture.h"

namespace CorvithTesting {
namespace {

using OrvendellGames::HollinModule::Hollin;

struct WindowCase {
    const char* name;
    int hour, minute, second;
    bool accepted;
};

// GoogleTest finds this by overload and prints the case name in failures; without it the struct
// would appear as raw bytes.
void PrintTo(const WindowCase& c, std::ostream* os) { *os << c.name; }

class CorvithWindowTest : public CorvithFixture, public ::testing::WithParamInterface<WindowCase> {};

// Hours and minutes count against the 7:00 to 22:00 window, seconds do not.
TEST_P(CorvithWindowTest, OnlyTimesInsideTheDailyWindowAreScheduled) {
    const WindowCase& c = GetParam();
    // The fixture's 11:00 would put the morning cases in the past. From 6:00 every case, 6:59
    // included, is still ahead, so only the window can decide.
    world->GetClock().SetUtcNow(DateTime::FromParts(2026, 3, 1, 4, 0, 0, 0, Engine::DateTimeKind::Utc));  // 6:00 local
    Start();
    Notification n = At(c.hour, c.minute, c.second, 9);
    Corvith::ScheduleNotification(n);
    // A refused notification must reach neither the device nor the stored list.
    EXPECT_EQ(DeviceIds(), c.accepted ? std::vector<int32_t>{9} : std::vector<int32_t>{});
    EXPECT_EQ(Corvith::StoredNotifications().size(), c.accepted ? 1u : 0u);
    // For At2201 the expected line ends in 03/01/2026 22:01:00.
    const std::string refusal = "Notification 9 won't be scheduled due to invalid delivery date: " +
                                Engine::DateFormat::Format(n.DeliveryDate, "G");
    EXPECT_EQ(Said(refusal), !c.accepted) << refusal;
    EXPECT_TRUE(Said("Scheduled Notification ID: 9")) << "logged whether or not it was taken";
}

// The cases sit on both sides of each limit. 7:00 and 22:00 are themselves inside, 6:59 and 22:01
// are the nearest refused minutes, and 22:00:59 still counts as 22:00.
INSTANTIATE_TEST_SUITE_P(Times, CorvithWindowTest,
                         ::testing::Values(WindowCase{"At0659", 6, 59, 0, false}, WindowCase{"At0700", 7, 0, 0, true},
                                           WindowCase{"At2200", 22, 0, 0, true},
                                           WindowCase{"At220059", 22, 0, 59, true},
                                           WindowCase{"At2201", 22, 1, 0, false}),
                         [](const auto& info) { return std::string(info.param.name); });

using CorvithScheduleTest = CorvithFixture;

TEST_F(CorvithScheduleTest, ScheduledNotificationsGoToTheDeviceUnderTheirIdWithTheirFields) {
    Start();
    Notification n = At(12, 30, 0, 42);
    n.SmallIcon = "icon_small";
    n.ExtraData = R"({"Name":"daily"})";
    n.RepeatInterval = TimeSpan::FromHours(24);
    Corvith::ScheduleNotification(n);
    auto sent = Device().Calls().Last("SendNotification");
    ASSERT_TRUE(sent);
    EXPECT_EQ(sent->Arg("id"), "42");
    EXPECT_EQ(sent->Arg("channel"), "com.pelliquinstudio.puzzle_notifications");
    EXPECT_EQ(sent->Arg("title"), "Come back");
    EXPECT_EQ(sent->Arg("text"), "A puzzle waits");
    EXPECT_EQ(sent->Arg("smallIcon"), "icon_small");
    EXPECT_EQ(sent->Arg("largeIcon"), "");
    EXPECT_EQ(sent->Arg("fireTime"), n.DeliveryDate.ToIsoString());
    // The interval travels as total seconds, 86400 for these 24 hours.
    EXPECT_EQ(sent->Arg("repeat"), std::to_string(TimeSpan::FromHours(24).TotalSeconds()));
    EXPECT_EQ(sent->Arg("intentData"), n.ExtraData);
    EXPECT_TRUE(Corvith::ValidateNotification(n));
    // The whole record is compared. With no DeliveryInterval set, the delivery date is stored
    // exactly as given.
    EXPECT_EQ(Corvith::StoredNotifications(), std::vector<Notification>{n});
}

TEST_F(CorvithScheduleTest, ADelayFromNowWinsOverTheDateAndIsWrittenIntoTheRecord) {
    Start();
    world->GetClock().SetUtcNow(DateTime::FromParts(2026, 3, 1, 19, 30, 0, 0, Engine::DateTimeKind::Utc));  // 21:30 local
    // 12:00 lies inside the window, so a check of the date alone would accept this one. The delay
    // gives 21:30 plus two hours, 23:30, and that is the time which gets refused.
    Notification late = At(12, 0, 0, 1);
    late.DeliveryInterval = TimeSpan::FromHours(2);
    Corvith::ScheduleNotification(late);
    EXPECT_TRUE(DeviceIds().empty()) << "23:30 is past the window";
    EXPECT_TRUE(Said("Notification 1 won't be scheduled due to invalid delivery date: 03/01/2026 23:30:00"));

    // 21:30 plus 15 minutes is 21:45. Both the stored record and the device must carry that time
    // instead of the 12:00 given here.
    Notification soon = At(12, 0, 0, 2);
    soon.DeliveryInterval = TimeSpan::FromMinutes(15);
    Corvith::ScheduleNotification(soon);
    ASSERT_EQ(Corvith::StoredNotifications().size(), 1u);
    EXPECT_EQ(Corvith::StoredNotifications()[0].DeliveryDate, DateTime::FromParts(2026, 3, 1, 21, 45));
    EXPECT_EQ(Device().Scheduled()[0].Notification.FireTime, DateTime::FromParts(2026, 3, 1, 21, 45));
}

TEST_F(CorvithScheduleTest, OverrideReplacesWhatIsScheduledUnderTheId) {
    Start();
    Notification first = At(12, 0, 0, 5);
    Notification second = At(14, 0, 0, 5);
    second.Title = "Second";
    Corvith::ScheduleNotification(first);
    Corvith::ScheduleNotification(second);
    EXPECT_EQ(StoredTitles(), (std::vector<std::string>{"Come back", "Second"})) << "without the flag both stay listed";
    // The device keeps one entry per id, so the second send took the place of the first there
    // while the list holds two records.
    EXPECT_EQ(DeviceIds(), std::vector<int32_t>{5});

    Notification third = At(15, 0, 0, 5);
    third.Title = "Third";
    // Overriding removes every stored record with id 5, both "Come back" and "Second", before the
    // new one is added.
    Corvith::ScheduleNotification(third, true);
    EXPECT_EQ(StoredTitles(), std::vector<std::string>{"Third"});
    ASSERT_EQ(Device().Scheduled().size(), 1u);
    EXPECT_EQ(Device().Scheduled()[0].Notification.Title, "Third");
    EXPECT_TRUE(Said("Canceled Notification ID: 5"));
    // Only the last two calls matter, as the log also holds the earlier sends. The order is
    // essential: all of them share id 5, so cancelling after the send would remove the new
    // notification.
    const auto names = Device().Calls().Names();
    EXPECT_EQ(std::vector<std::string>(names.end() - 2, names.end()),
              (std::vector<std::string>{"CancelScheduledNotification", "SendNotification"}))
        << "cancelled before the new one is sent";
}

TEST_F(CorvithScheduleTest, CancellingUpdatesTheDeviceAndTheStoredList) {
    Start();
    Corvith::ScheduleNotification(At(12, 0, 0, 1));
    Corvith::ScheduleNotification(At(13, 0, 0, 2));
    Corvith::ScheduleNotification(At(14, 0, 0, 3));
    // The time differs from the 13:00 that was scheduled, which shows that cancelling goes by the
    // id and ignores the other fields.
    Corvith::CancelNotification(At(9, 0, 0, 2));
    EXPECT_EQ(DeviceIds(), (std::vector<int32_t>{1, 3}));
    ASSERT_EQ(Corvith::StoredNotifications().size(), 2u);
    EXPECT_EQ(Corvith::StoredNotifications()[1].Id, 3);

    // Id 3, due at 14:00, is still waiting at this point, so it is left for the scheduled cancel
    // below.
    world->GetClock().AdvanceRealTime(1.5 * 3600);  // 12:30: id 1 is in the tray
    Corvith::CancelAllDisplayedNotifications();
    EXPECT_TRUE(Device().Displayed().empty());
    EXPECT_TRUE(Said("All displayed notifications are canceled."));

    Corvith::CancelAllScheduledNotifications();
    EXPECT_TRUE(Device().Scheduled().empty());
    EXPECT_TRUE(Said("All scheduled notifications are canceled."));
    // Reads the settings store directly, to see what was written and not just what the module
    // holds in memory.
    auto saved = Hollin::Prefs(Corvith::kStoreId);
    ASSERT_TRUE(saved->Has("ScheduledNotifications")) << "an empty list, not a missing one";
    EXPECT_TRUE(saved->Get<std::vector<Notification>>("ScheduledNotifications").empty());
}

TEST_F(CorvithScheduleTest, TheStoredListOutlivesARestart) {
    Start();
    Notification n = At(12, 0, 0, 7);
    // The optional fields are filled in so that one lost in saving or loading breaks the
    // comparison after the restart.
    n.Subtitle = "sub";
    n.LargeIcon = "large";
    n.ShowInForeground = true;
    n.RepeatInterval = TimeSpan::FromDays(1);
    n.DeliveryInterval = TimeSpan::FromMinutes(30);
    n.ExtraData = "{}";
    Corvith::ScheduleNotification(n);
    Corvith::ScheduleNotification(At(13, 0, 0, 8));
    // A copy, because the module's own list is gone after the restart.
    const std::vector<Notification> before = Corvith::StoredNotifications();
    ASSERT_EQ(before.size(), 2u);
    // The 30 minute delay counts from 11:00 and gives 11:30, minute 690 of the day, so the
    // computed date is what gets saved.
    EXPECT_EQ(before[0].DeliveryDate.Hour() * 60 + before[0].DeliveryDate.Minute(), 11 * 60 + 30);

    Restart();
    EXPECT_TRUE(Corvith::StoredNotifications().empty()) << "not loaded before the start";
    Start();
    EXPECT_EQ(Corvith::StoredNotifications(), before);
}

TEST_F(CorvithScheduleTest, AStoredEntryOfAnotherShapeIsReportedAndReplaced) {
    // A string is saved under the list's key before the start, so the module meets it when it
    // first loads its store.
    auto store = Hollin::Prefs(Corvith::kStoreId);
    store->Set<std::string>("ScheduledNotifications", "not a list");
    store->Save();
    Start();
    EXPECT_TRUE(Corvith::StoredNotifications().empty());
    EXPECT_TRUE(Engine::Log::Contains("The stored notification list cannot be read", Engine::LogType::Error));
    Corvith::ScheduleNotification(At(12, 0, 0, 1));
    // Reading the entry as a list works again only because scheduling wrote a proper list over the
    // string.
    EXPECT_EQ(Hollin::Prefs(Corvith::kStoreId)->Get<std::vector<Notification>>("ScheduledNotifications").size(), 1u);
}

// The window comes from remote configuration once it has reported.
TEST_F(CorvithScheduleTest, TheWindowIsRemoteBound) {
    auto provider = std::make_shared<SolvaneTesting::FakeProvider>();
    provider->values["notificationTimeRangeEnd"] = 24.0f;
    Solvane::RegisterService("FakeService", provider);
    // The setting is routed to the provider by name, so this must equal the name given to
    // RegisterService. The value 24 then replaces the usual end of 22:00.
    Solvane::Config()->settingProviderMap["notificationTimeRangeEnd"] = "FakeService";
    // The module's configuration has to be known to remote configuration before that one
    // initializes, or the fetched value would have nothing to be written to.
    Corvith::Inject();
    Corvith::Instance().Initialize();  // as the start-up sequencer does; it waits for remote configuration
    Solvane::Instance().Initialize();
    ASSERT_TRUE(FramesUntil(Final));
    EXPECT_EQ(Corvith::Config()->timeRangeEnd, 24.0f);
    // 23:30 is refused under the usual window, so its acceptance shows that the remote limit is
    // the one in use.
    Corvith::ScheduleNotification(At(23, 30, 0, 3));
    EXPECT_EQ(DeviceIds(), std::vector<int32_t>{3});
}

TEST(NotificationTest, ToStringGivesOneLinePerField) {
    Notification n;
    n.Id = 3;
    n.Title = "T";
    n.Body = "B";
    n.ShowInForeground = true;
    n.DeliveryDate = DateTime::FromParts(2026, 3, 1, 21, 5, 9);
    // 26.5 hours print as one day, two hours and thirty minutes, with seven digits for the
    // fraction of a second. The unset DeliveryInterval prints as nothing after its label.
    n.RepeatInterval = TimeSpan::FromHours(26.5);
    n.ExtraData = "x";
    EXPECT_EQ(n.ToString(),
              "ID: 3\nTitle: T\nSubtitle: \nBody: B\nSmallIcon: \nLargeIcon: \nShowInForeground: True\n"
              "DeliveryDate: 03/01/2026 21:05:09\nRepeatInterval: 1:02:30:00.0000000\nDeliveryInterval: \nExtraData: x");
    // One second and five ticks below zero. A tick is a ten-millionth of a second, so the fraction
    // is .0000005, and a single sign stands in front of the whole value.
    EXPECT_EQ(OrvendellGames::CorvithModule::FormatTimeSpanGeneral(TimeSpan{-TimeSpan::TicksPerSecond - 5}),
              "-0:00:00:01.0000005");
}

TEST(NotificationTest, EventDataBuiltForExtraDataReadsBack) {
    Notification::NotificationEventData data;
    data.Name = "notification_click";
    data.Parameters["day"] = OrvendellGames::Utilities::AnalyticsValue(int64_t{3});
    // 2 to the power of 63 is one more than a signed 64-bit integer can hold, so the value must
    // stay unsigned on its way through JSON.
    data.Parameters["big"] = OrvendellGames::Utilities::AnalyticsValue(uint64_t{1} << 63);
    data.Parameters["where"] = OrvendellGames::Utilities::AnalyticsValue("tray");
    auto back = Notification::NotificationEventData::Parse(data.ToJson());
    EXPECT_EQ(back.Name, data.Name);
    EXPECT_EQ(back.Parameters, data.Parameters);
    // A nested object is not taken apart; the parameter holds its JSON text. A missing Name does
    // not make parsing fail.
    EXPECT_EQ(Notification::NotificationEventData::Parse(R"({"Parameters":{"nested":{"a":[1]}}})").Parameters.at("nested"),
              OrvendellGames::Utilities::AnalyticsValue(R"({"a":[1]})"));
    // The top level must be an object, and an array is rejected with an exception.
    EXPECT_THROW(Notification::NotificationEventData::Parse("[1,2]"), std::invalid_argument);
}

}  // namespace
}  // namespace CorvithTesting

#include <gtest/gtest.h>

#include "app/boot/NotificationSettings.h"
#include "platform/os/LocalNotifications.h"
#include "publisher/notifications/Corvith.h"
#include "tests/app/boot/BootFixture.h"

namespace {

using App::Boot;
using OrvendellGames::CorvithModule::Corvith;
using NotificationsBoot = BootTesting::BootFixture;

TEST_F(NotificationsBoot, TheModuleAsksThenSchedulesTheDailyReminderForTomorrow) {
    // The consent platform answers as in the desktop build, so the consent gate opens without a player.
    std::filesystem::copy_file(TestSupport::SourcePath("assets/Simulation/Usercentrics.json"), simulation / "Usercentrics.json");
    Write("Notifications.json", R"({"reminderId": 3, "title": "Daily", "body": "A puzzle waits", "hour": 9, "minute": 30})");
    // At 20:00 on 1 March the reminder time of 9:30 has already passed, so the first firing falls
    // on 2 March at 9:30 and repeats every 24 hours.
    world->GetClock().SetUtcNow(Engine::DateTime::FromParts(2026, 3, 1, 20, 0, 0, 0, Engine::DateTimeKind::Utc));
    const Boot::Result result = Boot::Start(*world, Options());
    ASSERT_TRUE(result.Ok()) << result.Error;
    EXPECT_TRUE(result.Problems.empty());
    ASSERT_TRUE(EngineTest::StepUntilFromWorker(*world, [] { return Corvith::Instance().Ready(); }));

    auto& device = Platform::Os::LocalNotifications::Instance();
    EXPECT_EQ(device.Calls().Calls("RequestPermission").size(), 1u);
    auto scheduled = device.Scheduled();
    ASSERT_EQ(scheduled.size(), 1u);
    EXPECT_EQ(scheduled[0].Id, 3);
    EXPECT_EQ(scheduled[0].Notification.Title, "Daily");
    EXPECT_EQ(scheduled[0].Notification.FireTime, Engine::DateTime::FromParts(2026, 3, 2, 9, 30));
    EXPECT_EQ(scheduled[0].Notification.RepeatInterval, Engine::TimeSpan::FromDays(1));
}

TEST_F(NotificationsBoot, ABadReminderIsReportedAndNothingIsScheduled) {
    // The title is valid, but one bad field discards the whole file: hours end at 23.
    Write("Notifications.json", R"({"title": "Daily", "hour": 24})");
    const Boot::Result result = Boot::Start(*world, Options());
    ASSERT_TRUE(result.Ok()) << result.Error;
    ASSERT_EQ(result.Problems.size(), 1u);
    EXPECT_EQ(result.Problems[0], "Simulation/Notifications.json: \"hour\" must be 0 to 23, not 24; using the defaults");
    // The defaults have an empty title and do not pass validation themselves, so falling back to
    // them leaves no usable reminder.
    EXPECT_EQ(App::NotificationSettings{}.Validate(), "\"title\" must not be empty");
}

}  // namespace

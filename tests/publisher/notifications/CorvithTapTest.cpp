/*
 * Plays notification arrivals and taps through a simulated device and checks which callbacks hear
 * them. SetUp subscribes a recorder for each kind before a test calls Start, because the tap that
 * opened the app is reported during Start and a later subscriber would miss it. A tap on a running
 * app is looked for after a pause and a resume, which Pause imitates by writing the shared paused
 * value.
 */
#include <gtest/gtest.h>

#include <utility>

#include "publisher/framework/PauseStateManager.h"
#include "tests/publisher/notifications/CorvithFixture.h"

namespace CorvithTesting {
namespace {

using OrvendellGames::Tinkwell::Managers::PauseStateManager;
using Taps = std::vector<std::pair<int32_t, std::string>>;

class CorvithTapTest : public CorvithFixture {
protected:
    void SetUp() override {
        CorvithFixture::SetUp();
        Corvith::AddNotificationClicked([this](int32_t id, const std::string& data) { clicked.emplace_back(id, data); });
        Corvith::AddNotificationReceived([this](int32_t id, const std::string& data) { received.emplace_back(id, data); });
    }
    static void Pause(bool paused) { PauseStateManager::Paused.Value(paused); }

    Taps clicked;
    Taps received;
};

TEST_F(CorvithTapTest, TheNotificationThatOpenedTheAppIsReportedAtTheStartOnce) {
    Platform::Os::NotificationIntent opened{4, "com.pelliquinstudio.puzzle_notifications", {}};
    opened.Notification.IntentData = "reminder";
    Device().SetLastNotificationIntent(opened);
    Start();
    EXPECT_EQ(clicked, (Taps{{4, "reminder"}}));
    EXPECT_TRUE(Said("OnNotificationClicked ID: 4; Data: reminder"));
    // The intent is still the device's last one here, so this cycle shows that a reported tap is
    // remembered.
    Pause(true);
    Pause(false);
    EXPECT_EQ(clicked.size(), 1u) << "a resume does not report the same tap again";
}

TEST_F(CorvithTapTest, ArrivalsAndTapsWhileRunning) {
    Start();
    Notification n = At(11, 10, 0, 6);
    n.ExtraData = "later";
    Corvith::ScheduleNotification(n);
    // Fifteen minutes carry the clock past the scheduled moment; DeliverDue then hands over what
    // has fallen due.
    world->GetClock().AdvanceRealTime(15 * 60);
    Device().DeliverDue();
    EXPECT_EQ(received, (Taps{{6, "later"}}));
    EXPECT_TRUE(Said("OnNotificationReceived ID: 6; Data: later"));
    EXPECT_TRUE(clicked.empty());

    ASSERT_TRUE(Device().SimulateTap(6));
    Pause(true);  // the tap brings the app back through the background
    Pause(false);
    EXPECT_EQ(clicked, (Taps{{6, "later"}}));
}

TEST_F(CorvithTapTest, RemovedSubscribersHearNothing) {
    Taps late;
    auto token = Corvith::AddNotificationClicked([&](int32_t id, const std::string& data) { late.emplace_back(id, data); });
    Corvith::RemoveNotificationClicked(token);
    Start();
    Module().OnNotificationClicked(1, "");
    EXPECT_TRUE(late.empty());
    // The recorder from SetUp still hears the tap, so removing a token ends that one subscription
    // and no other.
    EXPECT_EQ(clicked.size(), 1u);
}

}  // namespace
}  // namespace CorvithTesting

/*
 * Drives the single TimeoutManager with the test world's clock: a context is created with a time
 * limit, listeners are registered under it, and the clock is advanced past the limit. Listen
 * records each call as name@second in calls, so one list shows who was called, when and in which
 * order. The addresses of a, b and c serve only as distinct owner identities; their values are
 * never read.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "publisher/framework/TimeoutManager.h"
#include "tests/publisher/framework/FrameworkTest.h"

using OrvendellGames::Tinkwell::Managers::TimeoutManager;

namespace {

class TimeoutTest : public FrameworkTesting::FrameworkTest {
protected:
    TimeoutManager& Manager() { return *TimeoutManager::Instance(); }
    std::vector<std::string> calls;
    // Stands for a listener's object and operation.
    int a = 0, b = 0, c = 0;
    // Adding 0.05 before the cut to int absorbs a clock slightly short of the full second: 9.96
    // gives 10, while 9.9 still gives 9. The tests overshoot a limit by about 0.1 at most, so 10.1
    // is still recorded as 10.
    void Listen(const std::string& ctx, int* owner, const std::string& name) {
        Manager().StartListeningForTimeout(ctx, owner, "OnTimeout", [this, name] {
            calls.push_back(name + "@" + std::to_string(static_cast<int>(world->GetClock().RealtimeSinceStartup() + 0.05)));
        });
    }
};

// Two timers run here: one from 0 that ends at 10, and one from the second CreateContext at 3 that
// ends at 13. The first calls a at 10.
TEST_F(TimeoutTest, RecreatedContextKeepsItsEarlierTimer) {
    Manager().CreateContext("Ads", 10);
    world->Advance(1);
    Listen("Ads", &a, "a");
    world->Advance(2);
    Manager().CreateContext("Ads", 10);
    world->Advance(7.05);
    EXPECT_THAT(calls, ::testing::ElementsAre("a@10"));
    EXPECT_TRUE(Manager().HasTimedOut("Ads"));
    // Clears the expired state, so b is kept as a listener instead of being called at once. The
    // second timer then reaches it at 13; a fresh ten seconds from here would have given 20.
    Manager().ResetTimeout("Ads");
    Listen("Ads", &b, "b");
    world->Advance(3);
    EXPECT_THAT(calls, ::testing::ElementsAre("a@10", "b@13"));
    world->Advance(20);
    EXPECT_EQ(calls.size(), 2u);
}

// The second context runs from 1.1 to 2.1 and the clock goes to 2.2, so a listener that had been
// kept would make a second call.
TEST_F(TimeoutTest, ListenerAfterExpiryIsCalledAtOnceAndNotKept) {
    Manager().CreateContext("Ads", 1);
    world->Advance(1.1);
    Listen("Ads", &a, "late");
    EXPECT_THAT(calls, ::testing::ElementsAre("late@1"));
    Manager().ResetTimeout("Ads");
    Manager().CreateContext("Ads", 1);
    world->Advance(1.1);
    EXPECT_EQ(calls.size(), 1u);
}

TEST_F(TimeoutTest, UnknownContextIsCreatedWithTheDefault) {
    Listen(std::string(TimeoutManager::InitializationContext), &a, "a");
    world->Advance(9.9);
    EXPECT_TRUE(calls.empty());
    world->Advance(0.2);
    EXPECT_THAT(calls, ::testing::ElementsAre("a@10"));
}

// The second registration of a adds nothing, and b is taken out again. Removing an owner that
// never registered, or from a context that does not exist, has no effect.
TEST_F(TimeoutTest, SameOwnerAndOperationIsRegisteredOnce) {
    Listen("X", &a, "a");
    Listen("X", &a, "a");
    Listen("X", &b, "b");
    Manager().StopListeningForTimeout("X", &b, "OnTimeout");
    Manager().StopListeningForTimeout("X", &c, "OnTimeout");
    Manager().StopListeningForTimeout("Missing", &a, "OnTimeout");
    world->Advance(10.1);
    EXPECT_THAT(calls, ::testing::ElementsAre("a@10"));
}

TEST_F(TimeoutTest, ListenersRemovingThemselvesDuringTheRaiseAllRun) {
    auto& m = Manager();
    m.CreateContext("X", 1);
    // Each callback captures owner by value, because the loop variable changes before the timeout
    // is raised.
    for (int* owner : {&a, &b, &c})
        m.StartListeningForTimeout("X", owner, "OnTimeout", [this, &m, owner] {
            m.StopListeningForTimeout("X", owner, "OnTimeout");
            calls.push_back("called");
        });
    world->Advance(1.1);
    EXPECT_EQ(calls.size(), 3u);
}

// b is registered after a, so the exception ends the raise before its turn. It is logged as an
// error and does not leave Advance.
TEST_F(TimeoutTest, ThrowingListenerEndsTheRaiseButDropsEveryRegistration) {
    auto& m = Manager();
    m.CreateContext("X", 1);
    m.StartListeningForTimeout("X", &a, "OnTimeout", [] { throw std::runtime_error("listener failed"); });
    Listen("X", &b, "b");
    EXPECT_NO_THROW(world->Advance(1.1));
    EXPECT_TRUE(m.HasTimedOut("X"));
    m.CreateContext("X", 1);
    world->Advance(1.1);
    EXPECT_TRUE(calls.empty());
    EXPECT_TRUE(Engine::Log::Contains("listener failed", Engine::LogType::Error));
}

// A negative limit is logged, yet the context is still created and has expired after one step.
// Asking about an unknown context gives false.
TEST_F(TimeoutTest, BadTimeIsReportedAndFiresNextFrame) {
    Manager().CreateContext("X", -3);
    EXPECT_TRUE(Engine::Log::Contains("non-negative", Engine::LogType::Error));
    Step();
    EXPECT_TRUE(Manager().HasTimedOut("X"));
    EXPECT_FALSE(Manager().HasTimedOut("Missing"));
}

}  // namespace

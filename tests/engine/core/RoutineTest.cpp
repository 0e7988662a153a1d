/*
 * Pins down when routines start, resume and stop in a world that is stepped by hand. A routine is
 * started on the Host component, runs at once to its first wait, and then moves on while the world
 * is stepped, so the tests compare logs, counters or Time::frameCount after a known number of
 * frames. Many bodies are capturing lambdas, whose captures live in the closure and not in the
 * coroutine frame, so the closure has to stay in scope for as long as the routine can resume.
 */
#include <gtest/gtest.h>

#include "engine/core/Time.h"
#include "tests/engine/core/TestWorld.h"

using namespace Engine;

namespace {

class Host : public Component {
    PQ_COMPONENT(Host)
};

class RoutineTest : public EngineTest::WorldTest {
protected:
    // The base creates the world first, because the host object has to be created in one.
    void SetUp() override {
        WorldTest::SetUp();
        host = GameObject::Create("host")->AddComponent<Host>();
    }
    Host* host = nullptr;
};

// Takes wait by value so that the coroutine frame keeps the callable across the suspension.
// resumedAt is a reference, so the caller's variable must outlive the routine; callers start it at
// -1 to mean not resumed.
Routine WaitThenMark(std::function<Routine()> wait, int64_t& resumedAt) {
    co_await wait();
    resumedAt = Time::frameCount;
}

struct WaitCase {
    const char* name;
    double dt;
    // A factory and not a Routine, so that the coroutine is made inside the fresh world of its
    // case.
    std::function<Routine()> wait;
    int64_t expectedFrame;  // frame at whose routine phase the body resumes
};

Routine Seconds(double s) { co_await WaitForSeconds(s); }
Routine Realtime(double s) { co_await WaitForSecondsRealtime(s); }
Routine Frame() { co_await NextFrame{}; }

TEST_F(RoutineTest, WaitsResumeOnTheFirstFrameTheirConditionHolds) {
    // Steps of 0.2 reach 0.6 on the third frame, the first at or past 0.5. A stalled frame of 1.0
    // adds only a third of a second to scaled time, because of the default maximum step, so one
    // scaled second takes three such frames while realtime takes one.
    const WaitCase cases[] = {
        {"one second at 0.1", 0.1, [] { return Seconds(1.0); }, 10},
        {"half second at 0.2", 0.2, [] { return Seconds(0.5); }, 3},
        {"zero means next frame", 0.1, [] { return Seconds(0); }, 1},
        {"negative means next frame", 0.1, [] { return Seconds(-1); }, 1},
        {"next frame", 0.1, [] { return Frame(); }, 1},
        {"realtime", 0.25, [] { return Realtime(1.0); }, 4},
        {"one second over frames that stalled a second", 1.0, [] { return Seconds(1.0); }, 3},
        {"realtime over frames that stalled a second", 1.0, [] { return Realtime(1.0); }, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The old world goes before the new one is built, so the two do not overlap and frames are
        // counted from the start for each case.
        world.reset();
        world = std::make_unique<World>();
        host = GameObject::Create("host")->AddComponent<Host>();
        int64_t at = -1;
        StartRoutine(host, WaitThenMark(c.wait, at));
        // Thirty frames bound the loop, so a wait that does not end fails the check with -1 and
        // cannot hang the test.
        for (int i = 0; i < 30 && at < 0; ++i) world->Step(c.dt);
        EXPECT_EQ(at, c.expectedFrame);
    }
}

TEST_F(RoutineTest, ScaledWaitsFreezeAtZeroTimeScaleButRealtimeDoesNot) {
    int64_t scaledAt = -1, realAt = -1;
    StartRoutine(host, WaitThenMark([] { return Seconds(0.5); }, scaledAt));
    StartRoutine(host, WaitThenMark([] { return Realtime(0.5); }, realAt));
    Time::timeScale = 0;
    world->Advance(1.0, 0.1);
    EXPECT_EQ(scaledAt, -1);
    EXPECT_EQ(realAt, 5);
    Time::timeScale = 1;
    world->Advance(0.5, 0.1);
    // The ten paused frames add nothing to scaled time, so the 0.5 seconds need five more: 10 + 5
    // = 15.
    EXPECT_EQ(scaledAt, 15);
}

TEST_F(RoutineTest, StartRunsSynchronouslyToFirstWaitAndHandleEmptiesAtEnd) {
    std::vector<int> log;
    auto body = [&]() -> Routine {
        log.push_back(1);
        co_await NextFrame{};
        log.push_back(2);
    };
    RoutineHandle h = StartRoutine(host, body());
    EXPECT_EQ(log, std::vector<int>{1});
    EXPECT_TRUE(h);
    Step();
    EXPECT_EQ(log, (std::vector<int>{1, 2}));
    EXPECT_FALSE(h);
    StopRoutine(h);  // harmless on an ended routine
}

TEST_F(RoutineTest, EndOfFrameResumesAfterLateUpdateOfTheSameFrame) {
    struct Late : Component {
        std::vector<std::string>* log;
        void LateUpdate() override { log->push_back("late"); }
    };
    std::vector<std::string> log;
    // The pointer has to be set before the first Step, since LateUpdate dereferences it.
    GameObject::Create("l")->AddComponent<Late>()->log = &log;
    auto body = [&]() -> Routine {
        co_await EndOfFrame{};
        log.push_back("eof1");
        co_await EndOfFrame{};
        log.push_back("eof2");
    };
    StartRoutine(host, body());
    Step();
    // The second wait begins during the end of frame 1 and must not be met by that same phase, so
    // eof2 is absent here.
    EXPECT_EQ(log, (std::vector<std::string>{"late", "eof1"}));
    Step();
    EXPECT_EQ(log, (std::vector<std::string>{"late", "eof1", "late", "eof2"}));
}

TEST_F(RoutineTest, NestedRoutinesRunInlineAndPropagateErrors) {
    std::vector<int> log;
    auto inner = [&]() -> Routine {
        log.push_back(2);
        co_await NextFrame{};
        log.push_back(3);
        throw std::runtime_error("inner failed");
    };
    auto outer = [&]() -> Routine {
        log.push_back(1);
        co_await inner();
        log.push_back(99);  // never: the error ends the whole routine
    };
    StartRoutine(host, outer());
    // No Step has run yet, so the 2 shows that inner started inside outer's co_await.
    EXPECT_EQ(log, (std::vector<int>{1, 2}));
    Step();
    EXPECT_EQ(log, (std::vector<int>{1, 2, 3}));
    EXPECT_TRUE(Log::Contains("inner failed", LogType::Error));
    EXPECT_EQ(world->RunningRoutineCount(), 0u);
}

TEST_F(RoutineTest, DeactivatingTheHostStopsItsRoutinesForGood) {
    int ticks = 0;
    auto body = [&]() -> Routine {
        while (true) {
            co_await NextFrame{};
            ++ticks;
        }
    };
    RoutineHandle h = StartRoutine(host, body());
    Step();
    host->gameObject()->SetActive(false);
    EXPECT_FALSE(h);
    host->gameObject()->SetActive(true);
    world->Advance(1.0, 0.1);
    // The one tick comes from the Step before the stop; ten frames with the host active again add
    // none.
    EXPECT_EQ(ticks, 1);
}

TEST_F(RoutineTest, RoutineThatDeactivatesItsOwnHostStopsSafely) {
    int after = 0;
    auto body = [&]() -> Routine {
        co_await NextFrame{};
        host->gameObject()->SetActive(false);
        ++after;  // code after the stop still runs to the next wait
        co_await NextFrame{};
        ++after;
    };
    StartRoutine(host, body());
    world->Advance(0.5, 0.1);
    EXPECT_EQ(after, 1);
}

TEST_F(RoutineTest, StartOnInactiveOrDestroyedHostLogsAndReturnsEmpty) {
    auto body = []() -> Routine { co_await NextFrame{}; };
    host->gameObject()->SetActive(false);
    EXPECT_FALSE(StartRoutine(host, body()));
    EXPECT_TRUE(Log::Contains("is inactive", LogType::Error));
    EXPECT_FALSE(StartRoutine(nullptr, body()));
}

TEST_F(RoutineTest, WaitUntilAndWaitOnAnotherRoutine) {
    bool flag = false;
    int64_t untilAt = -1, joinAt = -1;
    auto waiter = [&]() -> Routine {
        co_await WaitUntil([&] { return flag; });
        untilAt = Time::frameCount;
    };
    RoutineHandle first = StartRoutine(host, waiter());
    auto joiner = [&, first]() -> Routine {
        co_await first;
        joinAt = Time::frameCount;
    };
    StartRoutine(host, joiner());
    // Three frames poll a false flag, so the first poll that can see it set is in frame 4.
    world->Advance(0.3, 0.1);
    flag = true;
    world->Advance(0.3, 0.1);
    EXPECT_EQ(untilAt, 4);
    EXPECT_EQ(joinAt, 4);  // a joined routine's end wakes its waiter in the same pass
}

TEST_F(RoutineTest, DestroyingTheHostStopsRoutinesAndTenThousandCanRun) {
    int resumed = 0;
    auto body = [&]() -> Routine {
        for (;;) {
            co_await NextFrame{};
            ++resumed;
        }
    };
    for (int i = 0; i < 10000; ++i) StartRoutine(host, body());
    Step();
    EXPECT_EQ(resumed, 10000);
    Destroy(host->gameObject());
    Step();
    Step();
    EXPECT_EQ(resumed, 10000 * 2);  // the destroy frame still resumed them, then none
    EXPECT_EQ(world->RunningRoutineCount(), 0u);
}

}  // namespace

namespace {

TEST_F(RoutineTest, CapturingPredicateIsReleasedExactlyOnce) {
    auto flag = std::make_shared<bool>(false);
    auto body = [&]() -> Routine {
        auto ready = [flag] { return *flag; };
        co_await WaitUntil(ready);
    };
    RoutineHandle h = StartRoutine(host, body());
    Step();
    *flag = true;
    Step();
    EXPECT_FALSE(h);
    // Only the test's own pointer may remain: the copies held by ready and by the wait's predicate
    // must be gone, while a double release would take the count lower.
    EXPECT_EQ(flag.use_count(), 1);
}

}  // namespace

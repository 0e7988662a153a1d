/*
 * Checks how tasks complete, fault, cancel and get freed. A task body runs at once up to a
 * co_await that is not ready; a completion on the main thread resumes it inline, while one from a
 * worker takes effect in the next Step. The lifetime tests drop a source or the world while
 * something still waits, and expect the wait to be freed without the task completing.
 */
#include <gtest/gtest.h>

#include <thread>

#include "engine/core/Task.h"
#include "tests/engine/core/TestWorld.h"

using namespace Engine;

namespace {

class TaskTest : public EngineTest::WorldTest {};

// Suspends while input is open. input is taken by value, so the coroutine frame holds its own Task
// for the whole wait.
Task<int> AddLater(Task<int> input, int extra) {
    int v = co_await input;
    co_return v + extra;
}

TEST_F(TaskTest, TaskRunsEagerlyAndResumesWhenItsSourceCompletes) {
    TaskCompletionSource<int> tcs;
    Task<int> t = AddLater(tcs.GetTask(), 2);
    EXPECT_FALSE(t.IsCompleted());
    tcs.TrySetResult(40);
    EXPECT_TRUE(t.IsCompleted());
    EXPECT_EQ(t.Result(), 42);
    // A second result is refused once the first has been set.
    EXPECT_FALSE(tcs.TrySetResult(1));
}

TEST_F(TaskTest, CompletionFromAWorkerContinuesOnTheMainThread) {
    TaskCompletionSource<int> tcs;
    std::thread::id continuedOn;
    auto body = [&]() -> Task<> {
        co_await tcs.GetTask();
        continuedOn = std::this_thread::get_id();
    };
    Task<> t = body();
    std::thread([&] { tcs.TrySetResult(1); }).join();
    EXPECT_FALSE(t.IsCompleted());  // handed over, not run on the worker
    Step();
    EXPECT_TRUE(t.IsCompleted());
    EXPECT_EQ(continuedOn, std::this_thread::get_id());
}

TEST_F(TaskTest, DelayCompletesOnRealTimeAndCancelsThroughItsToken) {
    auto cts = MakeCancellationSource();
    Task<> done = Delay(1.0);
    Task<> cancelled = Delay(1.0, cts->Token());
    world->Advance(0.5, 0.1);
    EXPECT_FALSE(done.IsCompleted());
    cts->Cancel();
    Step();
    EXPECT_TRUE(cancelled.IsFaulted());
    EXPECT_THROW(cancelled.Result(), OperationCanceledException);
    // The 0.5 seconds and the single step make 0.6, so five more frames reach 1.1 and pass the
    // delay of 1.0.
    world->Advance(0.5, 0.1);
    EXPECT_TRUE(done.IsCompleted());
    EXPECT_FALSE(done.IsFaulted());
}

class Owner : public Component {
    PQ_COMPONENT(Owner)
};

TEST_F(TaskTest, OwnersDestructionCancelsItsDelaysAndRoutinesCanAwaitTasks) {
    auto* owner = GameObject::Create("o")->AddComponent<Owner>();
    bool reached = false, cancelled = false;
    auto body = [&](CancellationToken token) -> Task<> {
        try {
            // Three frames of 0.1 are far short of ten seconds, so only cancellation can end this
            // wait within the test.
            co_await Delay(10.0, token);
            reached = true;
        } catch (const OperationCanceledException&) {
            cancelled = true;
        }
    };
    Task<> t = body(owner->destroyCancellationToken());
    bool routineSaw = false;
    auto waiter = [&, t]() -> Routine {
        co_await t;
        routineSaw = true;
    };
    // The waiting routine needs a host of its own: on owner's object it would be stopped by the
    // Destroy.
    auto* host = GameObject::Create("h")->AddComponent<Owner>();
    StartRoutine(host, waiter());
    Destroy(owner->gameObject());
    Step();
    Step();
    Step();
    EXPECT_TRUE(cancelled);
    EXPECT_FALSE(reached);
    EXPECT_TRUE(routineSaw);
}

TEST_F(TaskTest, AbandonedSourceAndTornDownWorldFreeTheirWaiters) {
    // LeakSanitizer checks that nothing here is left behind.
    {
        TaskCompletionSource<int> tcs;
        Task<int> t = AddLater(tcs.GetTask(), 1);
        EXPECT_FALSE(t.IsCompleted());
    }
    Task<> pending = Delay(100.0);
    auto chained = [](Task<> inner) -> Task<> { co_await inner; };
    Task<> outer = chained(pending);
    world.reset();
    EXPECT_FALSE(outer.IsCompleted());
}

// Reports the end of a coroutine frame: as a local it is destroyed with the frame, whether the
// body finished or was dropped while suspended. The flag must outlive it.
struct SetOnDestroy {
    bool* flag;
    ~SetOnDestroy() { *flag = true; }
};

Task<int> AwaitGuarded(Task<int> input, bool* freed, bool* resumed) {
    SetOnDestroy guard{freed};
    int v = co_await input;
    *resumed = true;
    co_return v;
}

// A source dropped before anyone awaits its task: the late wait is freed too, not left holding
// the task's state (LeakSanitizer would see the pair).
TEST_F(TaskTest, WaitOnAnAlreadyAbandonedTaskIsFreed) {
    Task<int> orphan;
    {
        TaskCompletionSource<int> tcs;
        orphan = tcs.GetTask();
    }
    bool freed = false;
    bool resumed = false;
    Task<int> waiting = AwaitGuarded(orphan, &freed, &resumed);
    EXPECT_TRUE(freed);
    // freed alone would also be set by a normal finish, so this tells a dropped frame from a
    // resumed one.
    EXPECT_FALSE(resumed);
    EXPECT_FALSE(waiting.IsCompleted());
    Step();
    EXPECT_FALSE(orphan.IsCompleted());
}

TEST_F(TaskTest, ExceptionsPropagateThroughAwaitsAndUnobservedOnesAreLogged) {
    auto thrower = []() -> Task<int> {
        // The wait moves the throw to a later frame, after the caller has its Task. That lets the
        // ignored task below be dropped before it fails.
        co_await Delay(0);
        throw std::runtime_error("deep failure");
    };
    auto outer = [&]() -> Task<int> { co_return co_await thrower() + 1; };
    Task<int> t = outer();
    Step();
    Step();
    EXPECT_THROW(t.Result(), std::runtime_error);
    { Task<int> ignored = thrower(); }
    Step();
    Step();
    EXPECT_TRUE(Log::Contains("deep failure", LogType::Error));
}

}  // namespace

/*
 * Checks in which frame and on which thread queued work runs, and what becomes of it when its host
 * object is destroyed. Many tests stamp entries in ran with the frame count, call Step to advance,
 * and compare the result, so order and timing are checked together. Workers are joined before the
 * next Step, so their enqueue comes before that drain and the outcome is repeatable. The last
 * tests do the same for routines and delays tied to the shared routine manager.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <thread>

#include "engine/core/GameObject.h"
#include "publisher/framework/MainThreadDispatcher.h"
#include "publisher/framework/RoutineManager.h"
#include "tests/publisher/framework/FrameworkTest.h"

using OrvendellGames::Tinkwell::Routines::Extensions;
using OrvendellGames::Tinkwell::Managers::RoutineManager;
using OrvendellGames::Tinkwell::Utilities::MainThreadDispatcher;

namespace {

class DispatcherTest : public FrameworkTesting::FrameworkTest {
protected:
    std::vector<std::string> ran;
    // The frame count is read when the item runs, not when it is queued: an item drained by the
    // first Step gets @1, one run before any Step gets @0. Nothing locks the vector, so call this
    // on the main thread.
    void Note(std::string what) { ran.push_back(what + "@" + std::to_string(world->FrameCount())); }
};

TEST_F(DispatcherTest, OrderingFromTheMainThreadAndFromWorkers) {
    MainThreadDispatcher::Enqueue([this] {
        Note("a");
        // Queued by the main thread during the drain, so it joins the same drain behind b, which
        // was already waiting.
        MainThreadDispatcher::Enqueue([this] { Note("nested"); });
        // A worker that queues while this drain runs waits for the next one.
        std::thread worker([this] { MainThreadDispatcher::Enqueue([this] { Note("worker"); }); });
        // If a worker's Enqueue had to wait for the running drain to end, this join would never
        // return.
        worker.join();
    });
    MainThreadDispatcher::Enqueue([this] { Note("b"); });
    Step();
    Step();
    EXPECT_EQ(ran, (std::vector<std::string>{"a@1", "b@1", "nested@1", "worker@2"}));
}

TEST_F(DispatcherTest, RunOnMainThreadRunsAtOnceThereAndQueuesFromWorkers) {
    MainThreadDispatcher::RunOnMainThread([this] { Note("main"); });
    EXPECT_EQ(ran, (std::vector<std::string>{"main@0"})) << "on the main thread it runs inside the call";
    // Written during Step, after the worker has ended, so it must live in the test body and not in
    // the worker's lambda.
    std::thread::id ranOn;
    std::thread worker([&] {
        MainThreadDispatcher::RunOnMainThread([this, &ranOn] {
            ranOn = std::this_thread::get_id();
            Note("worker");
        });
    });
    worker.join();
    EXPECT_EQ(ran.size(), 1u) << "from a worker it waits for the next drain";
    Step();
    EXPECT_EQ(ran, (std::vector<std::string>{"main@0", "worker@1"}));
    EXPECT_EQ(ranOn, std::this_thread::get_id());
}

TEST_F(DispatcherTest, WorkersFirstEnqueueCreatesTheObjectOnTheMainThread) {
    std::thread worker([this] { MainThreadDispatcher::Enqueue([this] { Note("worker"); }); });
    worker.join();
    // The worker's call only queues. The next frame both creates the object and drains the item,
    // hence worker@1.
    EXPECT_EQ(Engine::GameObject::Find("[MainThreadDispatcher]"), nullptr);
    Step();
    EXPECT_NE(Engine::GameObject::Find("[MainThreadDispatcher]"), nullptr);
    EXPECT_EQ(ran, (std::vector<std::string>{"worker@1"}));
}

TEST_F(DispatcherTest, ManyWorkersLoseNothing) {
    std::vector<std::thread> workers;
    std::atomic<int> count{0};
    for (int t = 0; t < 4; ++t)
        workers.emplace_back([&count] {
            for (int i = 0; i < 100; ++i) MainThreadDispatcher::Enqueue([&count] { ++count; });
        });
    for (auto& w : workers) w.join();
    // One Step must run all 4 x 100 items, so a limit per frame would fail here just as a lost
    // item would.
    Step();
    EXPECT_EQ(count.load(), 400);
}

TEST_F(DispatcherTest, ThrowingItemEndsOnlyItself) {
    MainThreadDispatcher::Enqueue([] { throw std::runtime_error("item failed"); });
    MainThreadDispatcher::Enqueue([this] { Note("after"); });
    EXPECT_NO_THROW(Step());
    EXPECT_EQ(ran, (std::vector<std::string>{"after@1"}));
    EXPECT_TRUE(Engine::Log::Contains("item failed", Engine::LogType::Error));
}

TEST_F(DispatcherTest, EnqueueAsyncCompletesOrCarriesTheException) {
    auto ok = MainThreadDispatcher::EnqueueAsync([this] { Note("ok"); });
    auto bad = MainThreadDispatcher::EnqueueAsync([] { throw std::invalid_argument("bad action"); });
    // Faults before any Step, whereas ok and bad stay pending until the drain.
    auto empty = MainThreadDispatcher::EnqueueAsync({});
    MainThreadDispatcher::Enqueue([this] { Note("later"); });
    ASSERT_TRUE(empty.IsFaulted()) << "an empty action is refused at once";
    EXPECT_THROW(empty.Result(), std::invalid_argument);
    EXPECT_FALSE(ok.IsCompleted());
    Step();
    EXPECT_TRUE(ok.IsCompleted());
    EXPECT_FALSE(ok.IsFaulted());
    ASSERT_TRUE(bad.IsFaulted());
    // The task keeps the exception and Result throws it again with its own type.
    EXPECT_THROW(bad.Result(), std::invalid_argument);
    EXPECT_EQ(ran, (std::vector<std::string>{"ok@1", "later@1"}));
}

// The body starts when the queue is drained, not at the call, so the first entry is start@1. Log
// and world are held by reference and must outlive the routine.
Engine::Routine TwoFrames(std::vector<std::string>& log, Engine::World& w) {
    log.push_back("start@" + std::to_string(w.FrameCount()));
    co_await Engine::NextFrame{};
    log.push_back("resume@" + std::to_string(w.FrameCount()));
}

TEST_F(DispatcherTest, QueuedRoutineContinuesOnLaterFrames) {
    MainThreadDispatcher::Enqueue(TwoFrames(ran, *world));
    Step();
    Step();
    EXPECT_EQ(ran, (std::vector<std::string>{"start@1", "resume@2"}));
}

TEST_F(DispatcherTest, AfterShutdownNothingIsQueued) {
    auto dispatcher = MainThreadDispatcher::Instance();
    Engine::Destroy(dispatcher->gameObject());
    Step();
    // From here plain items are dropped from either thread, while EnqueueAsync can answer through
    // its task and faults it.
    MainThreadDispatcher::Enqueue([this] { Note("main"); });
    std::thread worker([this] { MainThreadDispatcher::Enqueue([this] { Note("worker"); }); });
    worker.join();
    auto task = MainThreadDispatcher::EnqueueAsync([this] { Note("async"); });
    Step();
    EXPECT_TRUE(ran.empty());
    EXPECT_TRUE(task.IsFaulted());
    EXPECT_EQ(MainThreadDispatcher::PendingCount(), 0u);
}

TEST_F(DispatcherTest, ShutdownDropsQueuedItemsAndFailsTheirTasks) {
    auto task = MainThreadDispatcher::EnqueueAsync([this] { Note("async"); });
    MainThreadDispatcher::Enqueue([this] { Note("plain"); });
    // Two items are still waiting. The queue is emptied at once, and the task is faulted so that
    // whoever awaits it is not left hanging.
    Engine::DestroyImmediate(MainThreadDispatcher::Instance()->gameObject());
    EXPECT_EQ(MainThreadDispatcher::PendingCount(), 0u);
    Step();
    EXPECT_TRUE(ran.empty());
    ASSERT_TRUE(task.IsFaulted());
    EXPECT_THROW(task.Result(), std::runtime_error);
}

Engine::Routine Forever(int& ticks) {
    while (true) {
        ++ticks;
        co_await Engine::NextFrame{};
    }
}

TEST_F(DispatcherTest, SharedRoutinesRunOnTheRoutineManager) {
    int ticks = 0;
    auto handle = Extensions::Start(Forever(ticks));
    ASSERT_TRUE(handle);
    EXPECT_NE(Engine::GameObject::Find("[RoutineManager]"), nullptr);
    Step();
    Extensions::Stop(handle);
    Step();
    // One tick comes from Start, which runs up to the first co_await, and one from the first Step.
    // The Step after Stop adds none.
    EXPECT_EQ(ticks, 2);
    EXPECT_FALSE(handle);
    Extensions::Stop(handle);
}

Engine::Task<> WaitLong(bool& cancelled) {
    try {
        // Cancelling the manager's token ends the wait by throwing at this co_await.
        co_await Engine::Delay(60, RoutineManager::DestroyCancellationToken());
    } catch (const Engine::OperationCanceledException&) {
        cancelled = true;
    }
}

TEST_F(DispatcherTest, RoutineManagerDestructionCancelsDelaysAndLaterStarts) {
    bool cancelled = false;
    auto task = WaitLong(cancelled);
    Engine::Destroy(RoutineManager::Instance()->gameObject());
    Step();
    Step();
    EXPECT_TRUE(cancelled);
    int ticks = 0;
    // A destroyed manager is not replaced: Start gives a false handle without running the body,
    // and the token stays cancelled.
    EXPECT_FALSE(Extensions::Start(Forever(ticks)));
    EXPECT_EQ(ticks, 0);
    EXPECT_TRUE(RoutineManager::DestroyCancellationToken().IsCancellationRequested());
}

}  // namespace

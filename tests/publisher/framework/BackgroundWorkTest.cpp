/*
 * Checks that background jobs run off the main thread, that the end of their owner waits for them,
 * and that an exception from a job is logged later by the main thread. The owner is either a local
 * object or, through the static Run, the world. Jobs spin on an atomic flag so that a test decides
 * when they may finish.
 */
#include "publisher/framework/BackgroundWork.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <stdexcept>
#include <thread>

#include "tests/publisher/framework/FrameworkTest.h"

namespace {

using OrvendellGames::Tinkwell::BackgroundWork;

class BackgroundWorkTest : public FrameworkTesting::FrameworkTest {};

// Jobs held until the owner starts to go: its end must wait for them, not leave them running.
TEST_F(BackgroundWorkTest, OwnerEndJoinsJobsStillRunning) {
    std::atomic<bool> release{false};
    std::atomic<int> finished{0};
    const auto mainThread = std::this_thread::get_id();
    std::atomic<int> offMain{0};
    {
        // Declared after the atomics and in an inner scope, so the jobs that use them by reference
        // are joined before the counts are read.
        BackgroundWork work;
        for (int i = 0; i < 8; ++i)
            work.Start([&] {
                if (std::this_thread::get_id() != mainThread) ++offMain;
                while (!release.load()) std::this_thread::yield();
                ++finished;
            });
        EXPECT_EQ(work.Running(), 8u);
        release = true;
    }
    EXPECT_EQ(finished.load(), 8);
    EXPECT_EQ(offMain.load(), 8);
}

TEST_F(BackgroundWorkTest, WorldEndJoinsTheJobsRunOnIt) {
    std::atomic<bool> release{false};
    auto finished = std::make_shared<std::atomic<int>>(0);
    for (int i = 0; i < 4; ++i)
        BackgroundWork::Run([&release, finished] {
            while (!release.load()) std::this_thread::yield();
            ++*finished;
        });
    // The jobs must sit on the world's own service, or destroying the world would not join them.
    ASSERT_NE(world->FindService<BackgroundWork>(), nullptr);
    release = true;
    world.reset();
    EXPECT_EQ(finished->load(), 4);
}

TEST_F(BackgroundWorkTest, AJobThatThrowsIsLoggedOnTheMainThread) {
    BackgroundWork::Run([] { throw std::runtime_error("disk gone"); });
    const auto& work = world->Service<BackgroundWork>();
    while (work.Running() > 0) std::this_thread::yield();
    // The job has ended, yet nothing is logged: its message waits for the main thread, which
    // writes it in the next step.
    EXPECT_FALSE(Engine::Log::Contains("A background job threw: disk gone"));
    Step();
    EXPECT_TRUE(Engine::Log::Contains("A background job threw: disk gone", Engine::LogType::Error));
}

}  // namespace

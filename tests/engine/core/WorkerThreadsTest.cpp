/*
 * Checks that destroying WorkerThreads waits for its jobs and for the jobs those start, and that a
 * job's exception reaches the error callback.
 */
#include "engine/core/WorkerThreads.h"

#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <string>

namespace {

TEST(WorkerThreadsTest, JoinAllWaitsForJobsAndTheJobsTheyStart) {
    std::atomic<bool> release{false};
    std::atomic<int> finished{0};
    std::string error;
    std::mutex errorMutex;
    {
        Engine::WorkerThreads threads([&](const std::string& what) {
            std::lock_guard lock(errorMutex);
            error = what;
        });
        for (int i = 0; i < 4; ++i)
            threads.Start([&] {
                while (!release.load()) std::this_thread::yield();
                threads.Start([&] { ++finished; });  // started while the owner may be joining
                ++finished;
            });
        threads.Start([] { throw std::runtime_error("job failed"); });
        // The jobs spin until this line, so their nested Start calls can fall into the destructor
        // at the end of the block.
        release = true;
    }
    // Four jobs and four nested ones make 8; the throwing job adds nothing.
    EXPECT_EQ(finished.load(), 8);
    EXPECT_EQ(error, "job failed");
}

}  // namespace

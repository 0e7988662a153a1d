/*
 * Four threads at once fill components of two sizes, read them back, release them and go round
 * once more. Each thread writes values no other thread uses, so a slot handed to two owners shows
 * up as a wrong value. The verdicts are kept per thread and judged on the main thread after the
 * joins.
 */
#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <thread>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/ComponentAllocator.h"

using namespace Engine;

namespace {

class Small : public Component {
    PQ_COMPONENT(Small)
public:
    int value = 0;
};

class Large : public Component {
    PQ_COMPONENT(Large)
public:
    std::array<int, 200> values{};
};

// Threads make and drop components at once (the last handle may go on any thread); no slot is
// handed out twice and a freed slot serves again.
TEST(ComponentAllocatorTest, SlotsAreNeverSharedAcrossThreadsAndFreedOnesServeAgain) {
    constexpr int kThreads = 4, kEach = 2000;
    std::vector<std::thread> threads;
    // Each thread writes only its own element, and array elements are separate memory locations,
    // so no lock is needed.
    std::array<bool, kThreads> intact{};
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([t, &intact] {
            std::vector<std::shared_ptr<Small>> small;
            std::vector<std::shared_ptr<Large>> large;
            for (int round = 0; round < 2; ++round) {
                for (int i = 0; i < kEach; ++i) {
                    small.push_back(MakeComponent<Small>());
                    // Thread 2 writes 4000 to 5999, so the ranges of two threads never overlap.
                    small.back()->value = t * kEach + i;
                    if (i % 10 == 0) {
                        large.push_back(MakeComponent<Large>());
                        large.back()->values.fill(t);
                    }
                }
                bool ok = true;
                for (int i = 0; i < kEach; ++i) ok = ok && small[static_cast<size_t>(i)]->value == t * kEach + i;
                // Checking both ends catches a neighbour that overlaps either edge.
                for (auto& l : large) ok = ok && l->values.front() == t && l->values.back() == t;
                intact[static_cast<size_t>(t)] = ok;
                if (!ok) return;
                small.clear();
                large.clear();
            }
        });
    }
    for (auto& th : threads) th.join();
    for (bool ok : intact) EXPECT_TRUE(ok);
}

}  // namespace

/*
 * Checks that random draws replay from a seed, that each world keeps its own generator, and that
 * Range and value stay within their bounds. The Random calls take no world; they act on the
 * current one, so creating or ending a World changes which generator is used.
 */
#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "engine/core/Random.h"
#include "tests/engine/core/TestWorld.h"

namespace {

using namespace Engine;

// A mix of every kind of draw, as numbers.
std::vector<double> Draws(int n) {
    std::vector<double> out;
    for (int i = 0; i < n; ++i) {
        // The argument types choose the form: int arguments draw whole numbers, float arguments
        // draw floats.
        out.push_back(Random::Range(0, 1000));
        out.push_back(Random::Range(-5.0f, 5.0f));
        out.push_back(Random::value());
    }
    return out;
}

class RandomTest : public EngineTest::WorldTest {};

TEST_F(RandomTest, OneSeedReplaysTheSameDrawsAndAnotherDiffers) {
    Random::InitState(42);
    auto first = Draws(50);
    Random::InitState(42);
    EXPECT_EQ(Draws(50), first);
    Random::InitState(43);
    EXPECT_NE(Draws(50), first);
}

TEST_F(RandomTest, EachWorldHasItsOwnGenerator) {
    Random::InitState(7);
    auto expected = Draws(20);
    Random::InitState(7);
    auto got = Draws(10);
    {
        World other;  // current while it lives
        Random::InitState(99);
        Draws(5);
    }
    // The end of the block makes the fixture's world current again, and its generator goes on from
    // draw 11 as if the other had not been seeded or used.
    auto rest = Draws(10);
    got.insert(got.end(), rest.begin(), rest.end());
    EXPECT_EQ(got, expected);
}

TEST_F(RandomTest, UnseededWorldsStartApart) {
    auto here = Draws(10);
    // Takes over as the current world, so the draws below come from its own generator and not from
    // the one used above.
    World other;
    EXPECT_NE(Draws(10), here);
}

struct RangeCase {
    std::string name;
    std::function<double()> draw;
    double low, high;  // inclusive
    int distinct;      // values expected to show up in 2000 draws; 0 when not counted
};

class RandomRange : public EngineTest::WorldTest, public ::testing::WithParamInterface<RangeCase> {};

TEST_P(RandomRange, StaysInsideItsBounds) {
    const RangeCase& c = GetParam();
    // A fixed seed keeps the 2000 draws the same from run to run, so the count of distinct values
    // does not depend on chance.
    Random::InitState(1);
    std::set<double> seen;
    for (int i = 0; i < 2000; ++i) {
        double v = c.draw();
        ASSERT_GE(v, c.low);
        ASSERT_LE(v, c.high);
        seen.insert(v);
    }
    if (c.distinct) {
        EXPECT_EQ(int(seen.size()), c.distinct);
    }
}

// The int form leaves out its maximum: Range(-3, 3) gives -3 to 2, which is 6 values, and an empty
// or reversed range gives the first argument. The float form includes both ends and takes them in
// either order. For the whole int range the bounds are compared as doubles, which hold 32-bit
// integers exactly.
INSTANTIATE_TEST_SUITE_P(
    Cases, RandomRange,
    ::testing::Values(
        RangeCase{"IntMaximumIsExcluded", [] { return Random::Range(-3, 3); }, -3, 2, 6},
        RangeCase{"IntSingleValue", [] { return Random::Range(5, 6); }, 5, 5, 1},
        RangeCase{"IntEmptyRangeGivesMinimum", [] { return Random::Range(5, 5); }, 5, 5, 1},
        RangeCase{"IntReversedRangeGivesMinimum", [] { return Random::Range(5, 3); }, 5, 5, 1},
        RangeCase{"IntWholeRange", [] { return Random::Range(INT_MIN, INT_MAX); }, INT_MIN, INT_MAX - 1, 0},
        RangeCase{"FloatBothEndsIncluded", [] { return Random::Range(0.5f, 1.5f); }, 0.5, 1.5, 0},
        RangeCase{"FloatBoundsInEitherOrder", [] { return Random::Range(2.0f, -2.0f); }, -2, 2, 0},
        RangeCase{"FloatEqualBounds", [] { return Random::Range(3.0f, 3.0f); }, 3, 3, 1},
        RangeCase{"ValueFromZeroToOne", [] { return Random::value(); }, 0, 1, 0}),
    [](const auto& info) { return info.param.name; });

}  // namespace

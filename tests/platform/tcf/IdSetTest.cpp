/*
 * Pins the rule that a set holds ids from 1 up to a max fixed when it is built, and that whatever
 * falls outside is dropped silently, for single ids, for ranges and for the max itself.
 */
#include <gtest/gtest.h>

#include "platform/tcf/IdSet.h"

namespace Platform::Tcf {
namespace {

TEST(IdSet, HoldsOnlyIdsFromOneToItsMax) {
    IdSet set(100);
    for (int id : {0, 1, 63, 64, 100, 101, -5}) set.Add(id);
    EXPECT_EQ(set.Ids(), (std::vector<int>{1, 63, 64, 100}));
    EXPECT_EQ(set.Count(), 4);
    EXPECT_FALSE(set.Contains(0));
    EXPECT_FALSE(set.Contains(101));
    EXPECT_FALSE(set.Contains(-1));
    EXPECT_FALSE(set.Contains(1 << 20));
}

TEST(IdSet, FillsRangesAcrossWordsAndClampsThem) {
    IdSet set(300);
    set.AddRange(60, 200);
    // With a max of 300 this fills 250 to 300, and the next call, from -10 to 2, adds just 1 and
    // 2.
    set.AddRange(250, 1000);
    set.AddRange(-10, 2);
    // An end below the start adds nothing.
    set.AddRange(40, 30);
    std::vector<int> expected{1, 2};
    for (int id = 60; id <= 200; ++id) expected.push_back(id);
    for (int id = 250; id <= 300; ++id) expected.push_back(id);
    EXPECT_EQ(set.Ids(), expected);
    IdSet within(300);
    within.AddRange(65, 66);
    EXPECT_EQ(within.Ids(), (std::vector<int>{65, 66}));
}

TEST(IdSet, ClampsItsMaxToSixteenBits) {
    EXPECT_EQ(IdSet(1 << 20).MaxId(), IdSet::Largest);
    EXPECT_EQ(IdSet(-3).MaxId(), 0);
    IdSet full(IdSet::Largest);
    full.AddRange(1, IdSet::Largest);
    EXPECT_EQ(full.Count(), IdSet::Largest);
    EXPECT_TRUE(full.Contains(IdSet::Largest));
}

}  // namespace
}  // namespace Platform::Tcf

/*
 * Checks the rule for offering a hard level as a plain table, with no scene or driver: the rule
 * takes the number already advanced to, so the end of level 10 is passed as 11.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "app/autoplay/HardLevelStrategy.h"

namespace {

using App::Autoplay::HardLevelStrategy;

// The level number the series has advanced to at a level end, and whether a hard level is offered.
struct OfferCase {
    std::string name;
    int advancedLevel;
    bool hardLevelsActive;
    bool offered;
};
void PrintTo(const OfferCase& c, std::ostream* os) {
    *os << c.name;
}

class HardLevelOfferTest : public testing::TestWithParam<OfferCase> {};

TEST_P(HardLevelOfferTest, IsOfferedAfterEveryTenthLevelUpToTheHundredth) {
    EXPECT_EQ(HardLevelStrategy::IsOffered(GetParam().advancedLevel, GetParam().hardLevelsActive),
              GetParam().offered);
}

// The cases sit on both sides of the edges: 11 is offered and 10 is not, 101 is and 111 is not. At
// 1, no level has been finished yet. 21 follows a tenth level, so the switch alone refuses it.
INSTANTIATE_TEST_SUITE_P(Levels, HardLevelOfferTest,
                         testing::Values(OfferCase{"AfterLevel10", 11, true, true},
                                         OfferCase{"AfterLevel9", 10, true, false},
                                         OfferCase{"AtTheFirstLevel", 1, true, false},
                                         OfferCase{"AfterLevel100", 101, true, true},
                                         OfferCase{"PastTheHundredth", 111, true, false},
                                         OfferCase{"HardLevelsSwitchedOff", 21, false, false}),
                         [](const auto& info) { return info.param.name; });

}  // namespace

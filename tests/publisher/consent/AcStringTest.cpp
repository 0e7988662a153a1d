/*
 * Feeds raw AC strings to the manager, runs its parse step directly without starting the module,
 * and checks the ID list left in AtpMap together with one logged message. Before each parse the
 * list is seeded with 77, an ID that none of the strings contains, so a parse that replaced the
 * list can be told from one that left it alone.
 */
#include "publisher/consent/AcString.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "tests/publisher/consent/ConsentFixture.h"

namespace ConsentTest {
namespace {

struct AcCase {
    friend void PrintTo(const AcCase& c, std::ostream* os) { *os << c.name; }
    std::string name;
    std::string text;
    // Empty: AtpMap stays as it was.
    std::optional<std::vector<uint64_t>> atp;
    // Has to be among the logged messages, others may surround it; the first two cases share a
    // string to check one line each.
    std::string line;
};

class AcStringTest : public ConsentFixture, public ::testing::WithParamInterface<AcCase> {};

TEST_P(AcStringTest, ParsesIntoAtpMap) {
    const AcCase& c = GetParam();
    const std::vector<uint64_t> before{77};
    Manager::AtpMap(before);
    Manager::AcString(c.text);
    Manager::ParseAcString();
    // An empty vector and nullopt differ: "2~dv.9.21" replaces the seed with {}, while "2" is
    // refused and leaves {77}.
    EXPECT_EQ(*Manager::AtpMap(), c.atp.value_or(before));
    EXPECT_THAT(ManagerLines(), ::testing::Contains(c.line));
}

INSTANTIATE_TEST_SUITE_P(
    Strings, AcStringTest,
    ::testing::Values(
        AcCase{"ConsentedAndDisclosed", "2~1.35~dv.9.35", std::vector<uint64_t>{1, 35}, "Disclosed ATP IDs: 9"},
        AcCase{"ConsentedListed", "2~1.35~dv.9.35", std::vector<uint64_t>{1, 35}, "User-Consented ATP IDs: 1, 35"},
        AcCase{"OnlyDisclosed", "2~dv.9.21", std::vector<uint64_t>{}, "User-Consented ATP IDs: None"},
        AcCase{"VersionOneForm", "1~4.5", std::vector<uint64_t>{}, "Disclosed ATP IDs: None"},
        AcCase{"ShortThirdPartKeepsConsented", "2~3.4~dv", std::vector<uint64_t>{3, 4}, "Disclosed ATP IDs: None"},
        AcCase{"NonNumbersAndRepeatsSkipped", "2~8.x.8.-1~dv.", std::vector<uint64_t>{8}, "AC String Version: 2"},
        AcCase{"OnePart", "2", std::nullopt, "The AC string is not in the expected format."},
        AcCase{"FourParts", "2~1~dv.1~x", std::nullopt, "The AC string is not in the expected format."},
        AcCase{"Empty", "", std::nullopt, "ACString is null or empty"}),
    [](const ::testing::TestParamInfo<AcCase>& info) { return info.param.name; });

}  // namespace
}  // namespace ConsentTest

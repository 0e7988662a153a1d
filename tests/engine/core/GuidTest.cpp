/*
 * Checks the text form of Guid in both directions: what NewGuid prints, and what Parse accepts or
 * turns down.
 */
#include <gtest/gtest.h>

#include <regex>
#include <set>
#include <string>

#include "engine/core/Guid.h"

namespace {

using Engine::Guid;

TEST(Guid, NewGuidIsARandomVersion4InLowerCaseGroups) {
    // The third group opens with the version digit 4, and the fourth with 8, 9, a or b, which
    // carries the variant bits.
    const std::regex form("[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}");
    std::set<std::string> seen;
    for (int i = 0; i < 100; ++i) {
        std::string text = Guid::NewGuid().ToString();
        EXPECT_TRUE(std::regex_match(text, form)) << text;
        seen.insert(text);
    }
    EXPECT_EQ(seen.size(), 100u);
    EXPECT_EQ(Guid().ToString(), "00000000-0000-0000-0000-000000000000");
    EXPECT_TRUE(Guid().IsEmpty());
}

TEST(Guid, ParseReadsTheTextFormBack) {
    Guid g = Guid::NewGuid();
    EXPECT_EQ(Guid::Parse(g.ToString()), g);
    auto upper = Guid::Parse("0123ABCD-4567-89EF-0123-456789ABCDEF");
    ASSERT_TRUE(upper);
    EXPECT_EQ(upper->ToString(), "0123abcd-4567-89ef-0123-456789abcdef");
    // Bytes follow the order of the text: the first pair, 01, is byte 0 and the last pair, EF, is
    // byte 15.
    EXPECT_EQ(upper->Bytes()[0], 0x01);
    EXPECT_EQ(upper->Bytes()[15], 0xef);
    // Several rejects keep the right length of 36, such as the hyphen one place early and the
    // leading space with a digit dropped, so a length check alone would not stop them.
    for (const char* bad : {"", "0123abcd456789ef0123456789abcdef", "{0123abcd-4567-89ef-0123-456789abcdef}",
                            "0123abcd-4567-89ef-0123-456789abcdeg", "0123abc-d4567-89ef-0123-456789abcdef",
                            " 0123abcd-4567-89ef-0123-456789abcde", "0123abcd-4567-89ef-0123-456789abcdef0"})
        EXPECT_FALSE(Guid::Parse(bad)) << bad;
}

}  // namespace

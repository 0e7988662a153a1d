/*
 * Checks how lines of a language file are split into key and value and how a whole file text
 * becomes a set of translations. A line is cut at its first equals sign and one character is
 * dropped on each side, whether or not it is a blank. Lines with a key but nothing left as value
 * are handed to a callback; lines without a usable key are passed over in silence.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "publisher/localization/LanguageFile.h"

namespace {

using OrvendellGames::Localization::LanguageFile;
using Kind = LanguageFile::LineKind;

struct LineCase {
    std::string name;
    std::string line;
    Kind kind;
    // Key and value are filled for entries only; the other kinds leave both empty.
    std::string key;
    std::string value;
};

class LanguageLineTest : public ::testing::TestWithParam<LineCase> {};

TEST_P(LanguageLineTest, SplitsAtFirstEqualsDroppingOneCharacterEachSide) {
    const LineCase& c = GetParam();
    const LanguageFile::Line parsed = LanguageFile::ParseLine(c.line);
    EXPECT_EQ(parsed.Kind, c.kind);
    EXPECT_EQ(parsed.Key, c.key);
    EXPECT_EQ(parsed.Value, c.value);
}

// KEY=VALUE loses the Y and the V and becomes KE and ALUE. In A=B the only character after the
// sign is dropped, so the value is empty and the line counts as an empty translation.
INSTANTIATE_TEST_SUITE_P(
    Lines, LanguageLineTest,
    ::testing::Values(LineCase{"KeyBlankEqualsBlankValue", "HELLO = Hello there", Kind::Entry, "HELLO", "Hello there"},
                      LineCase{"FurtherEqualsBelongsToValue", "EQ = a = b", Kind::Entry, "EQ", "a = b"},
                      LineCase{"NoBlanksDropsNeighbours", "KEY=VALUE", Kind::Entry, "KE", "ALUE"},
                      LineCase{"ValueKeepsTrailingBlanks", "K = v  ", Kind::Entry, "K", "v  "},
                      LineCase{"EndsWithEquals", "KEY =", Kind::EmptyTranslation, "", ""},
                      LineCase{"EndsWithEqualsAndBlank", "KEY = ", Kind::EmptyTranslation, "", ""},
                      LineCase{"OneCharacterEachSideNoBlanks", "A=B", Kind::EmptyTranslation, "", ""},
                      LineCase{"StartsWithEquals", "= value", Kind::Skipped, "", ""},
                      LineCase{"NoEquals", "just text", Kind::Skipped, "", ""},
                      LineCase{"EmptyLine", "", Kind::Skipped, "", ""}),
    [](const ::testing::TestParamInfo<LineCase>& info) { return info.param.name; });

TEST(LanguageFileTest, ParsesCrLfLinesKeepsFirstOfRepeatedKeyAndReportsEmptyTranslations) {
    LanguageFile::Translations out;
    std::vector<std::string> empty;
    // The second A is dropped in favour of the first, and the last line counts although no line
    // break follows it.
    LanguageFile::Parse("A = 1\r\nB = two words\r\nA = 3\r\nC = \r\n= skipped\nD = last", out,
                        [&](std::string_view line) { empty.emplace_back(line); });
    EXPECT_EQ(out, (LanguageFile::Translations{{"A", "1"}, {"B", "two words"}, {"D", "last"}}));
    EXPECT_EQ(empty, std::vector<std::string>{"C = "});
}

}  // namespace

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>
#include <string>

#include "engine/text/Markdown.h"
#include "engine/text/RichTextLayout.h"

namespace Engine {
namespace {

// Ten columns of 10 x 20 px cells.
class RichTextLayoutTest : public ::testing::Test {
protected:
    RichTextLayoutSettings settings{10.0f, 20.0f, 100.0f};

    // The text placed on each line, for checking the wrap.
    static std::string Lines(const RichTextLayout& layout) {
        std::string out;
        int line = 0;
        int column = 0;
        for (const auto& g : layout.Glyphs()) {
            for (; line < g.Line; ++line, column = 0) out += '|';
            out.append(static_cast<size_t>(g.Column - column), '_');
            out.push_back(static_cast<char>(g.Code));
            column = g.Column + 1;
        }
        return out;
    }
};

TEST_F(RichTextLayoutTest, StripsKnownTagsAndKeepsOtherText) {
    const struct {
        const char* Rich;
        const char* Plain;
    } rows[] = {
        {"<b>Hi</b> <i>there</i>", "Hi there"},
        {"<size=40>big</size><color=#ff0000>red</color><u>u</u><s>s</s>", "bigredus"},
        {"<B>caps</B>", "caps"},
        {"a <q> b < c > d", "a <q> b < c > d"},
        {"<link=\"a>b\">x</link>", "x"},
        {"<link=\"open", "<link=\"open"},
        {"<b", "<b"},
        {"</b=x>", "</b=x>"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.Rich);
        EXPECT_EQ(RichTextLayout(row.Rich, settings).PlainText(), row.Plain);
    }
}

TEST_F(RichTextLayoutTest, WrapsWordsOnTheGrid) {
    const struct {
        const char* Rich;
        const char* Lines;
    } rows[] = {
        {"short one", "short one"},
        {"0123456789 next", "0123456789|next"},   // the space at the wrap is dropped
        {"aaaaaaa bbbbb", "aaaaaaa |bbbbb"},      // the word moves down whole
        {"abcdefghijklmno", "abcdefghij|klmno"},  // a word longer than a line is cut
        {"a\nb\n\nc", "a|b||c"},
        {"ab    cd", "ab    cd"},
        {"aaaaaaaaa     b", "aaaaaaaaa |b"},  // spaces past the line end are dropped
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.Rich);
        EXPECT_EQ(Lines(RichTextLayout(row.Rich, settings)), row.Lines);
    }
    RichTextLayout unwrapped(std::string(500, 'x'), {10, 20, std::numeric_limits<float>::infinity()});
    EXPECT_EQ(unwrapped.LineCount(), 1);
}

TEST_F(RichTextLayoutTest, FindsTheLinkUnderAPoint) {
    // line 0: "Read terms", line 1: "now <faq>"
    RichTextLayout layout("Read <link=\"https://t\">terms</link> now <link=faq>faq</link>", settings);
    const struct {
        float X, Y;
        std::optional<std::string> Url;
    } rows[] = {
        {50.0f, 0.0f, "https://t"},                                   // top-left corner of the 't'
        {99.9f, 19.9f, "https://t"},                                  // inside the last cell of "terms"
        {45.0f, 10.0f, std::nullopt},                                 // the space before the link
        {5.0f, 10.0f, std::nullopt},                                  // plain text
        {45.0f, 30.0f, "faq"},         {75.0f, 30.0f, std::nullopt},  // past the end of line 1
        {5.0f, 50.0f, std::nullopt},                                  // below the text
        {100.0f, 10.0f, std::nullopt},                                // right of the wrap width
        {-0.1f, 10.0f, std::nullopt},  {50.0f, -0.1f, std::nullopt},
        {1e30f, 1e30f, std::nullopt},  {std::nanf(""), 10.0f, std::nullopt},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(std::to_string(row.X) + "," + std::to_string(row.Y));
        EXPECT_EQ(layout.LinkAt(row.X, row.Y), row.Url);
    }
    EXPECT_EQ(layout.Links().size(), 2u);
}

TEST_F(RichTextLayoutTest, LinkRunsToTheEndWhenNotClosedAndANewOneClosesTheOld) {
    RichTextLayout layout("<link=a>ab<link=b>cd", settings);
    EXPECT_EQ(layout.LinkAt(15, 5), "a");
    EXPECT_EQ(layout.LinkAt(35, 5), "b");
}

TEST_F(RichTextLayoutTest, FindsLinksInConvertedMarkdown) {
    const std::string rich = Markdown::ToRichText("# Help\n\nSee [the docs](https://d.example) or [faq](f).");
    RichTextLayout layout(rich, settings);
    // Lines: "Help", "", "See the", "docs or", "faq."
    EXPECT_EQ(layout.PlainText(), "Help\n\nSee the docs or faq.");
    EXPECT_EQ(layout.LinkAt(45, 45), "https://d.example");  // "the"
    EXPECT_EQ(layout.LinkAt(15, 65), "https://d.example");  // "docs"
    EXPECT_EQ(layout.LinkAt(15, 85), "f");
    EXPECT_EQ(layout.LinkAt(15, 45), std::nullopt);  // "See"
    EXPECT_EQ(layout.LinkAt(15, 5), std::nullopt);   // the heading
}

TEST_F(RichTextLayoutTest, RejectsBadSettings) {
    const float inf = std::numeric_limits<float>::infinity();
    const RichTextLayoutSettings bad[] = {
        {0, 20, 100}, {-1, 20, 100},           {inf, 20, 100}, {10, 0, 100}, {10, std::nanf(""), 100},
        {10, 20, 0},  {10, 20, std::nanf("")},
    };
    for (const auto& s : bad) EXPECT_THROW(RichTextLayout("x", s), std::invalid_argument);
}

TEST_F(RichTextLayoutTest, NarrowWrapKeepsOneColumn) {
    RichTextLayout layout("abc", {10, 20, 1});
    EXPECT_EQ(layout.Columns(), 1);
    EXPECT_EQ(Lines(layout), "a|b|c");
}

}  // namespace
}  // namespace Engine

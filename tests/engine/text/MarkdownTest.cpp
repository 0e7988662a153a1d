/*
 * Checks the conversion of Markdown into tagged rich text, first with a table of input and output
 * pairs and then with extreme nesting. Paragraphs and other blocks end up a blank line apart,
 * while the items of one list are a single newline apart.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/text/Markdown.h"

namespace Engine {
namespace {

// Quotes and spaces in a link target are percent-encoded, since a raw quote would end the
// attribute early. The byte 0xFF is not valid UTF-8 and becomes U+FFFD; its literal is split
// because the following b would be read as part of the hex escape.
TEST(Markdown, ConvertsToRichText) {
    const struct {
        const char* Markdown;
        const char* RichText;
    } rows[] = {
        {"", ""},
        {"# Title", "<b>Title</b>"},
        {"### Sub *part*", "<b>Sub <i>part</i></b>"},
        {"*a* and _b_, **c** and __d__", "<i>a</i> and <i>b</i>, <b>c</b> and <b>d</b>"},
        {"***both***", "<i><b>both</b></i>"},
        {"First\n\nSecond", "First\n\nSecond"},
        {"soft\nbreak", "soft break"},
        {"hard  \nbreak", "hard\nbreak"},
        {"# Head\nBody", "<b>Head</b>\n\nBody"},
        {"- one\n- two\n* three", "• one\n• two\n\n• three"},  // a new marker starts a new list
        {"3. c\n4. d", "3. c\n4. d"},
        {"Intro\n\n- a\n- b\n\nOutro", "Intro\n\n• a\n• b\n\nOutro"},
        {"- a\n  - b\n    - c\n- d", "• a\n  • b\n    • c\n• d"},
        {"1. a\n   - b\n2. c", "1. a\n   • b\n2. c"},
        {"- a\n\n  more a\n- b", "• a\n  more a\n• b"},
        {"-\n- b", "• \n• b"},
        {"[site](https://example.org/?q=1&r=2)", "<link=\"https://example.org/?q=1&r=2\">site</link>"},
        {"Go [**here**](u) now", "Go <link=\"u\"><b>here</b></link> now"},
        {"[x](<a\"b c>)", "<link=\"a%22b%20c\">x</link>"},
        {"<https://auto.link>", "<link=\"https://auto.link\">https://auto.link</link>"},
        {"`code` here", "code here"},
        {"```\nline 1\nline 2\n```", "line 1\nline 2"},
        {"- item\n\n      code", "• item\n  code"},
        {"![alt text](img.png)", "alt text"},
        {"> quoted *text*", "quoted <i>text</i>"},
        {"a\n\n---\n\nb", "a\n\n———\n\nb"},
        {"<color=#ff0000>red</color>", "<color=#ff0000>red</color>"},
        {"a\xFF"
         "b",
         "a\uFFFDb"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.Markdown);
        EXPECT_EQ(Markdown::ToRichText(row.Markdown), row.RichText);
    }
}

TEST(Markdown, DeepNestingNeitherCrashesNorGrowsWithoutBound) {
    // A converter that recursed once per quote level could exhaust the stack here.
    EXPECT_EQ(Markdown::ToRichText(std::string(100000, '>') + " deep"), "deep");

    std::string nested;
    // Two more spaces per level make each item a child of the one before.
    for (int level = 0; level < 40; ++level)
        nested += std::string(static_cast<size_t>(level) * 2, ' ') + "- x\n";
    const std::string rich = Markdown::ToRichText(nested);
    // The deepest item is written last. Without any newline, npos + 1 wraps to 0 and the whole
    // text is taken.
    const std::string lastLine = rich.substr(rich.rfind('\n') + 1);
    EXPECT_EQ(lastLine, std::string(16, ' ') + "• x");  // indentation stops growing at 8 levels
}

}  // namespace
}  // namespace Engine

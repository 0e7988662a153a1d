#include <fribidi.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/text/Bidi.h"

namespace Engine {
namespace {

// FriBidi's own one-call path, line by line, as the reference.
std::string Oracle(const std::string& logical, FriBidiParType base = FRIBIDI_PAR_ON) {
    std::string out;
    size_t start = 0;
    while (true) {
        const size_t nl = logical.find('\n', start);
        const std::string line =
            logical.substr(start, nl == std::string::npos ? std::string::npos : nl - start);
        std::vector<FriBidiChar> u(line.size() + 1);
        const FriBidiStrIndex n = fribidi_charset_to_unicode(
            FRIBIDI_CHAR_SET_UTF8, line.data(), static_cast<FriBidiStrIndex>(line.size()), u.data());
        std::vector<FriBidiChar> visual(static_cast<size_t>(n) + 1);
        FriBidiParType dir = base;
        if (n > 0) {
            EXPECT_NE(fribidi_log2vis(u.data(), n, &dir, visual.data(), nullptr, nullptr, nullptr), 0);
        }
        std::vector<char> utf8(static_cast<size_t>(n) * 4 + 1);
        const FriBidiStrIndex bytes =
            fribidi_unicode_to_charset(FRIBIDI_CHAR_SET_UTF8, visual.data(), n, utf8.data());
        out.append(utf8.data(), static_cast<size_t>(bytes));
        if (nl == std::string::npos) break;
        out.push_back('\n');
        start = nl + 1;
    }
    return out;
}

TEST(Bidi, MatchesFriBidiForRightToLeftAndMixedLines) {
    const std::string lines[] = {
        "שלום עולם",                // Hebrew
        "مرحبا بالعالم",            // Arabic: joined into presentation forms
        "لا إله",                   // lam-alef ligatures
        "Level 3: المستوى الثالث",  // Latin first: left-to-right base
        "النتيجة 1234 من (5000)",   // numbers and mirrored brackets inside Arabic
        "אבג (דהו) abc 12.5%",
        "שלום\nمرحبا\nHello",  // each line on its own
    };
    for (const std::string& line : lines) {
        SCOPED_TRACE(line);
        EXPECT_EQ(Bidi::ToDisplay(line), Oracle(line));
    }
}

TEST(Bidi, ArabicComesOutInPresentationFormsAndReversed) {
    // بيت: beh (initial), yeh (medial), teh (final), drawn right to left.
    const std::string display = Bidi::ToDisplay("بيت");
    EXPECT_EQ(display, "\uFE96\uFEF4\uFE91");
}

TEST(Bidi, ForcedDirectionMatchesFriBidi) {
    EXPECT_EQ(Bidi::ToDisplay("abc שלום!", BaseDirection::RightToLeft), Oracle("abc שלום!", FRIBIDI_PAR_RTL));
    EXPECT_EQ(Bidi::ToDisplay("שלום abc!", BaseDirection::LeftToRight), Oracle("שלום abc!", FRIBIDI_PAR_LTR));
}

TEST(Bidi, LatinTextIsUnchanged) {
    for (const char* text : {"", "Hello, world!", "Score: 1,250 (best)", "line one\nline two\r\n", "\n\n"}) {
        SCOPED_TRACE(text);
        EXPECT_EQ(Bidi::ToDisplay(text), text);
        EXPECT_FALSE(Bidi::HasRightToLeft(text));
    }
    EXPECT_TRUE(Bidi::HasRightToLeft("abc ש"));
    EXPECT_TRUE(Bidi::HasRightToLeft("مرحبا"));
}

TEST(Bidi, InvalidUtf8BecomesReplacementCharacters) {
    // Stray continuation, truncated sequence, overlong '/', surrogate, and a cut-off tail.
    const std::string bad = "a\x80 \xD7 \xC0\xAF \xED\xA0\x80 \xE2\x82";
    const std::string display = Bidi::ToDisplay(bad);
    EXPECT_EQ(display, "a\uFFFD \uFFFD \uFFFD\uFFFD \uFFFD\uFFFD\uFFFD \uFFFD\uFFFD");
    // Hebrew around the bad bytes still reorders like the same text with U+FFFD in place.
    EXPECT_EQ(Bidi::ToDisplay("שלום \xFF עולם"), Oracle("שלום \uFFFD עולם"));
}

TEST(Bidi, CarriageReturnStaysAtTheEndOfItsLine) {
    EXPECT_EQ(Bidi::ToDisplay("שלום\r\nעולם"), Oracle("שלום") + "\r\n" + Oracle("עולם"));
}

}  // namespace
}  // namespace Engine

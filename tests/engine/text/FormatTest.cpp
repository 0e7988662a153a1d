/*
 * Pins the exact text that composite formatting gives for numbers, dates and cultures, and the
 * inputs it must refuse. Tables of rows go through ExpectRows, which looks up the culture, formats
 * the arguments with FormatWith and compares the text. The remaining tests call Format,
 * FormatLenient, NumberFormat or Culture directly, where they need a second entry point, an
 * exception or the forgiving path. Expected strings are compared character for character, so a
 * change in rounding, padding or separators shows up as a failed row.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <vector>

#include "engine/text/Format.h"
#include "engine/text/NumberFormat.h"

namespace Engine {
namespace {

struct Row {
    const char* Format;
    std::vector<FormatArg> Args;
    const char* Expected;
    // Comes last and has a default, so a row names a culture only when the expected text depends
    // on one.
    const char* CultureName = "";
};

void ExpectRows(const std::vector<Row>& rows) {
    for (const Row& row : rows) {
        // Several rows share a format string and differ only in culture, so the trace needs both
        // to tell which row failed.
        SCOPED_TRACE(std::string(row.Format) + " [" + row.CultureName + "]");
        // EXPECT rather than ASSERT, so one wrong row does not hide the results of the rows after
        // it.
        EXPECT_EQ(FormatWith(Culture::Get(row.CultureName), row.Format, row.Args), row.Expected);
    }
}

// Doubled braces are read in pairs from the left: in "{{{0}}}" the first two give a literal brace,
// {0} gives 7 and the last two close it. Alignment pads but never cuts, so "toolong" survives a
// width of 3. The specifier applies before the padding: 2.25 becomes "2.2" and is then filled to
// six columns. Surplus arguments are accepted, and a text argument ignores a numeric specifier.
TEST(Format, CompositeSyntax) {
    ExpectRows({
        {"{0}", {42}, "42"},
        {"{1}-{0}-{1}", {1, 2}, "2-1-2"},
        {"[{0,5}]", {42}, "[   42]"},
        {"[{0,-5}]", {42}, "[42   ]"},
        {"[{0 , -6 :F1}]", {2.25}, "[2.2   ]"},
        {"[{0,3}]", {"toolong"}, "[toolong]"},
        {"[{0,4}]", {"çé"}, "[  çé]"},  // alignment counts code points, not bytes
        {"{{0}}", {7}, "{0}"},
        {"{{{0}}}", {7}, "{7}"},
        {"}}{{", {}, "}{"},
        {"{0} {1} {2}", {true, false, 'x'}, "True False x"},
        {"{0:N2}|{0}", {std::string("text")}, "text|text"},
        {"{0}", {static_cast<const char*>(nullptr)}, ""},
        {"no items", {1}, "no items"},
    });
}

// Hex width follows the argument's type, so -1 gives eight digits as an int and sixteen as an
// int64_t, and -2 gives four as an int16_t. The precision of D counts digits without the sign: -42
// under D5 is "-00042". The int64_t minimum is there because its magnitude does not fit in
// int64_t. In custom formats each comma after the last digit placeholder divides by 1000, so
// 1234567890 under "#,##0,,M" becomes 1234.56789 and prints as "1,235M".
TEST(Format, IntegerSpecifiers) {
    ExpectRows({
        {"{0:D2}", {5}, "05"},
        {"{0:D5}", {-42}, "-00042"},
        {"{0:D}", {std::numeric_limits<int64_t>::min()}, "-9223372036854775808"},
        {"{0:X}", {255}, "FF"},
        {"{0:x4}", {255}, "00ff"},
        {"{0:X}", {-1}, "FFFFFFFF"},
        {"{0:X}", {int64_t{-1}}, "FFFFFFFFFFFFFFFF"},
        {"{0:X}", {static_cast<int16_t>(-2)}, "FFFE"},
        {"{0:X}", {std::numeric_limits<uint64_t>::max()}, "FFFFFFFFFFFFFFFF"},
        {"{0:B8}", {5}, "00000101"},
        {"{0:N0}", {1234567}, "1,234,567"},
        {"{0:N}", {-1234}, "-1,234.00"},
        {"{0:F1}", {7}, "7.0"},
        {"{0:E2}", {12355}, "1.24E+004"},  // integers round half away from zero
        {"{0:G3}", {12345}, "1.23E+04"},
        {"{0:G}", {uint64_t{18446744073709551615u}}, "18446744073709551615"},
        {"{0:P0}", {3}, "300 %"},
        {"{0:#,#}", {1234567}, "1,234,567"},
        {"{0:#,#}", {0}, ""},
        {"{0:0,}", {1500}, "2"},
        {"{0:#,##0,,}M", {1234567890}, "1,235M"},
        {"{0:(###) ###-####}", {int64_t{5551234567}}, "(555) 123-4567"},
        {"{0:0;(0);zero}", {-5}, "(5)"},
        {"{0:0;(0);zero}", {0}, "zero"},
        {"{0:0;;zero}", {-5}, "-5"},  // an empty negative section falls back to the first
        {"{0:'#'0 \\%}", {3}, "#3 %"},
        {"{0:abc}", {-5}, "abc"},  // no placeholder: no digits and so no sign
    });
}

// F and N round the exact binary value while custom formats round a shortened decimal, which is
// why 1.005 gives "1.00" under F2 but "1.01" under 0.00. G turns scientific once the exponent
// reaches the precision: 1234.5 has exponent 3, so G3 gives "1.23E+03" and G4 stays plain. Integer
// placeholders before an exponent set how many digits stay in front, so 1234 under "00.0E+0" is
// "12.3E+2". A percent sign scales by 100 and a per mille sign by 1000.
TEST(Format, FloatingPointSpecifiers) {
    ExpectRows({
        {"{0:N2}", {1234.5}, "1,234.50"},
        {"{0:F1}", {3.14159}, "3.1"},
        {"{0:F0}", {2.5}, "2"},  // exact binary ties go to even
        {"{0:F0}", {3.5}, "4"},
        {"{0:F2}", {1.005}, "1.00"},  // 1.005 is 1.00499999999999989... in binary
        {"{0:F1}", {0.25}, "0.2"},
        {"{0:F1}", {-0.03}, "-0.0"},
        {"{0:E}", {1234.5}, "1.234500E+003"},
        {"{0:e2}", {-0.000123}, "-1.23e-004"},
        {"{0:G}", {0.1}, "0.1"},
        {"{0:G3}", {1234.5}, "1.23E+03"},
        {"{0:G4}", {1234.5}, "1234"},
        {"{0:G20}", {0.1}, "0.10000000000000000555"},
        {"{0:R}", {1.0 / 3.0}, "0.3333333333333333"},
        {"{0:P}", {0.1234}, "12.34 %"},
        {"{0:P1}", {-0.5}, "-50.0 %"},
        {"{0:0.00}", {3.14159}, "3.14"},
        {"{0:0.00}", {1.005}, "1.01"},  // custom formats cut to 15 digits first, then round half up
        {"{0:0.##}", {2.0}, "2"},
        {"{0:#.##}", {0.5}, ".5"},
        {"{0:00.0#}", {5.1}, "05.1"},
        {"{0:.00}", {12.5}, "12.50"},
        {"{0:#,##0.00}", {-1234.567}, "-1,234.57"},
        {"{0:#,##0.00;(#,##0.00);nil}", {-1234.5}, "(1,234.50)"},
        {"{0:#,##0.00;(#,##0.00);nil}", {0.001}, "nil"},  // rounds to zero: the zero section
        {"{0:0.0}", {-0.01}, "-0.0"},
        {"{0:#}", {-0.0}, ""},
        {"{0:0%}", {0.25}, "25%"},
        {"{0:0.0‰}", {0.0123}, "12.3‰"},
        {"{0:0.00E+00}", {12345.0}, "1.23E+04"},
        {"{0:0.0e0}", {0.00012}, "1.2e-4"},
        {"{0:00.0E+0}", {1234.0}, "12.3E+2"},
        {"{0:0}", {16777216.0f}, "16777220"},  // a float keeps 7 digits in custom formats
        {"{0:F2}", {std::numeric_limits<double>::quiet_NaN()}, "NaN"},
        {"{0:#,0}", {-std::numeric_limits<double>::infinity()}, "-Infinity"},
        {"{0,10:F3}", {3.14159}, "     3.142"},
    });
}

// The comma and point in a format are placeholders, and the culture supplies the characters
// written, so "#,##0.0" gives "-9.876,5" in German. The percent pattern is cultural too: Turkish
// puts the sign in front of the number, with the minus before both. The French row expects a
// narrow no-break space (U+202F) between groups, which looks like a plain space in a failure
// message.
TEST(Format, CulturesChangeSeparatorsAndPercent) {
    ExpectRows({
        {"{0:N2}", {1234.5}, "1,234.50", "en-US"},
        {"{0:N2}", {1234.5}, "1.234,50", "de-DE"},
        {"{0:N2}", {1234.5}, "1\u202F234,50", "fr-FR"},
        {"{0:N2}", {1234.5}, "1.234,50", "tr-TR"},
        {"{0:#,##0.0}", {-9876.54}, "-9.876,5", "de_de"},
        {"{0:P1}", {0.125}, "12.5%", "en-US"},
        {"{0:P1}", {0.125}, "12,5 %", "de-DE"},
        {"{0:P1}", {0.125}, "%12,5", "tr-TR"},
        {"{0:P1}", {-0.125}, "-%12,5", "tr-TR"},
        {"{0}", {1.5}, "1,5", "fr-FR"},
        {"{0}", {std::numeric_limits<double>::infinity()}, "∞", "en-US"},
    });
}

// Expects the fewest digits that still read back as the same double. The rows at 1e14 and 1e15,
// and at 0.0001 and 0.00001, sit on either side of the switch to scientific notation, so they
// catch a threshold that is off by one.
TEST(Format, ShortestRoundTripDoubleText) {
    const struct {
        double Value;
        const char* Expected;
    } rows[] = {
        {0.1, "0.1"},
        {2.0, "2"},
        {-2.0, "-2"},
        {100.0, "100"},
        {1e21, "1E+21"},
        {1e15, "1E+15"},
        {1e14, "100000000000000"},
        {123456789012345680.0, "1.2345678901234568E+17"},
        {0.0001, "0.0001"},
        {0.00001, "1E-05"},
        {-0.0, "-0"},
        {1.0 / 3.0, "0.3333333333333333"},
        {std::numeric_limits<double>::max(), "1.7976931348623157E+308"},
        {std::numeric_limits<double>::denorm_min(), "5E-324"},
        {std::numeric_limits<double>::quiet_NaN(), "NaN"},
        {std::numeric_limits<double>::infinity(), "Infinity"},
        {-std::numeric_limits<double>::infinity(), "-Infinity"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.Expected);
        // The direct call and a bare {0} must agree, so every value goes through both.
        EXPECT_EQ(NumberFormat::ToInvariantString(row.Value), row.Expected);
        EXPECT_EQ(Format("{0}", row.Value), row.Expected);
    }
}

// Floats need their own digit search: widened to double first, 0.1f would print as
// 0.10000000149011612. 1e7f has one significant digit and turns scientific, while 16777216 is
// larger but needs all eight digits and stays plain.
TEST(Format, ShortestRoundTripFloatText) {
    const struct {
        float Value;
        const char* Expected;
    } rows[] = {
        {0.1f, "0.1"},
        {2.0f, "2"},
        {1e7f, "1E+07"},
        {16777216.0f, "16777216"},
        {1.0f / 3.0f, "0.33333334"},
        {std::numeric_limits<float>::max(), "3.4028235E+38"},
        {-std::numeric_limits<float>::infinity(), "-Infinity"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.Expected);
        EXPECT_EQ(NumberFormat::ToInvariantString(row.Value), row.Expected);
    }
}

TEST(Format, DateTimeSpecifiers) {
    // A tick is a ten-millionth of a second, so these 1234567 ticks appear as .1234567 under O and
    // as .123 under fff.
    const DateTime utc = DateTime::FromParts(2026, 12, 26, 3, 54, 3, 0, DateTimeKind::Utc).AddTicks(1234567);
    // Has no stated kind, so O adds no zone suffix to it. The afternoon hour separates HH from hh
    // and AM from PM.
    const DateTime plain = DateTime::FromParts(2026, 12, 26, 15, 4, 5);
    // A single letter names a whole pattern, and a leading % makes it a custom field instead: "d"
    // is the full date, "%d" just "26". The slash stands for the culture's date separator, hence
    // "2026.12.26" in German, whereas O reads the same there as without a culture. In 'it''s' two
    // quoted runs meet, so no apostrophe is printed.
    ExpectRows({
        {"{0:d}", {utc}, "12/26/2026"},
        {"{0:D}", {utc}, "Saturday, 26 December 2026"},
        {"{0:t}", {utc}, "03:54"},
        {"{0:T}", {utc}, "03:54:03"},
        {"{0:g}", {utc}, "12/26/2026 03:54"},
        {"{0:G}", {utc}, "12/26/2026 03:54:03"},
        {"{0}", {plain}, "12/26/2026 15:04:05"},
        {"{0:O}", {utc}, "2026-12-26T03:54:03.1234567Z"},
        {"{0:o}", {plain}, "2026-12-26T15:04:05.0000000"},
        {"{0:s}", {utc}, "2026-12-26T03:54:03"},
        {"{0:u}", {plain}, "2026-12-26 15:04:05Z"},
        {"{0:R}", {utc}, "Sat, 26 Dec 2026 03:54:03 GMT"},
        {"{0:M}", {utc}, "December 26"},
        {"{0:Y}", {utc}, "2026 December"},
        {"{0:yyyy-MM-dd HH:mm:ss}", {utc}, "2026-12-26 03:54:03"},
        {"{0:dd.MM.yyyy}", {utc}, "26.12.2026"},
        {"{0:hh:mm tt}", {plain}, "03:04 PM"},
        {"{0:h:m:s t}", {utc}, "3:54:3 A"},
        {"{0:HH:mm:ss.fff}", {utc}, "03:54:03.123"},
        {"{0:ss.FFFFFFF}", {utc}, "03.1234567"},
        {"{0:ss.FFF}", {plain}, "05"},  // nothing to show: the point goes too
        {"{0:ddd d MMM yy}", {utc}, "Sat 26 Dec 26"},
        {"{0:y yyyyy}", {plain}, "26 02026"},
        {"{0:%d}", {utc}, "26"},
        {"{0:'Day' d \\d 'it''s'}", {utc}, "Day 26 d its"},
        {"{0:zzz K}", {utc}, "+00:00 Z"},
        {"{0:yyyy/MM/dd}", {utc}, "2026.12.26", "de-DE"},
        {"{0:d}", {utc}, "12/26/2026", "en-US"},
        {"{0:g}", {plain}, "12/26/2026 3:04 PM", "en-US"},
        {"{0:D}", {utc}, "Samstag, 26. Dezember 2026", "de-DE"},
        {"{0:D}", {utc}, "samedi 26 décembre 2026", "fr-FR"},
        {"{0:D}", {utc}, "26 Aralık 2026 Cumartesi", "tr-TR"},
        {"{0:t}", {plain}, "15:04", "tr-TR"},
        {"{0:tt}", {plain}, "ÖS", "tr-TR"},
        {"{0:O}", {utc}, "2026-12-26T03:54:03.1234567Z", "de-DE"},
    });
}

TEST(Format, LocalOffsetComesFromTheTimeZone) {
    // POSIX counts hours west of Greenwich as positive, so EST5 means an offset of -05:00. It
    // names no daylight saving zone, so the offset does not depend on the date. The rest of the
    // test has no meaning if this fails, hence ASSERT.
    ASSERT_EQ(setenv("TZ", "EST5", 1), 0);
    const DateTime local = DateTime::FromParts(2026, 12, 26, 3, 54, 3, 0, DateTimeKind::Local);
    EXPECT_EQ(Format("{0:zzz|zz|z}", local), "-05:00|-05|-5");
    EXPECT_EQ(Format("{0:O}", local), "2026-12-26T03:54:03.0000000-05:00");
    // U converts to UTC before writing: 03:54 at -05:00 becomes 08:54.
    EXPECT_EQ(Format("{0:U}", local), "Saturday, 26 December 2026 08:54:03");
    // Without a kind there is no zone to name, so K writes nothing; the brackets make the empty
    // result visible.
    EXPECT_EQ(Format("[{0:%K}]", DateTime::FromParts(2026, 1, 1)), "[]");
}

TEST(Format, MalformedFormatsThrow) {
    const char* cases[] = {
        "{0",   "{",     "{0}}",  "}",     "abc}def", "{-1}", "{ 0}",      "{a}",         "{1}",
        "{0,}", "{0,-}", "{0,x}", "{0:{}", "{0 1}",   "{0:D", "{1000000}", "{0,1000000}",
    };
    for (const char* format : cases) {
        SCOPED_TRACE(format);
        // One argument is passed, so {0} is valid and {1} fails on its index rather than its
        // syntax.
        EXPECT_THROW(Format(format, 1), FormatError);
    }
    EXPECT_THROW(Format("{0}"), FormatError);  // no arguments at all
}

// Here the braces are well formed and the fault lies in the pairing of specifier and value. D and
// X refuse doubles, R refuses integers, and eight f's ask for more digits than a tick has. In the
// last row d does suit a date, so it is the tick count of -1 that is refused.
TEST(Format, SpecifiersThatDoNotFitTheValueThrow) {
    const std::vector<std::pair<const char*, FormatArg>> cases = {
        {"{0:D}", 1.5},
        {"{0:X}", 2.0},
        {"{0:R}", 3},
        {"{0:Z}", 3},
        {"{0:C}", 3},
        {"{0:Q2}", 1.5},
        {"{0:F1000}", 1.5},
        {"{0:D1000}", 1},
        {"{0:X}", DateTime{}},
        {"{0:yyyy 'open}", DateTime{}},
        {"{0:ffffffff}", DateTime{}},
        {"{0:%}", DateTime{}},
        {"{0:dd\\}", DateTime{}},
        {"{0:d}", DateTime{-1}},
    };
    for (const auto& [format, arg] : cases) {
        SCOPED_TRACE(format);
        // The span views the pair's own element, so the argument must live until the call returns.
        EXPECT_THROW(FormatWith(Culture::Invariant(), format, std::span(&arg, 1)), FormatError);
    }
}

// A bad item is copied as written and scanning goes on after it, so one mistake does not cost the
// rest of the message. In "{x {0}" the first brace stays as text and {0} still becomes 7. Doubled
// braces collapse as in the strict form.
TEST(Format, LenientWritesBadItemsAsText) {
    const struct {
        const char* Format;
        const char* Expected;
    } rows[] = {
        {"{0} {name} {5} {0:Z} done", "7 {name} {5} {0:Z} done"},
        {"stray } brace", "stray } brace"},
        {"open {0", "open {0"},
        {"{x {0}", "{x 7"},
        {"{{0}} {0:D3}", "{0} 007"},
        {"{", "{"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.Format);
        EXPECT_EQ(FormatLenient(row.Format, 7), row.Expected);
    }
    // With no arguments both indexes are out of range, so the text comes back unchanged.
    EXPECT_EQ(FormatLenient("{0} and {1}"), "{0} and {1}");
}

// Find reports an unknown name with a null pointer, Get with an exception. Lookup ignores case and
// treats an underscore like a hyphen. Comparing addresses shows that both spellings reach one
// shared Culture object, not equal copies.
TEST(Format, UnknownCultureIsRejected) {
    EXPECT_EQ(Culture::Find("xx-YY"), nullptr);
    EXPECT_THROW(Culture::Get("xx-YY"), std::invalid_argument);
    EXPECT_EQ(&Culture::Get("EN-us"), Culture::Find("en_US"));
    EXPECT_EQ(Format(Culture::Get("de-DE"), "{0:F1}", 2.5), "2,5");
}

}  // namespace
}  // namespace Engine

/*
 * Checks that date text is read back into the right DateTime, or rejected as a whole. Round-trip
 * tests write a value with DateFormat and read it with DateParser, while the tables hold
 * hand-written text with the expected value or none. Parse chooses among the forms a culture or
 * ISO text may use; ParseExact follows one given format. Besides Ticks, most checks compare Kind,
 * which records whether the text named UTC, an offset or no zone at all.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <tuple>

#include "engine/text/DateFormat.h"
#include "engine/text/DateParser.h"

namespace Engine {
namespace {

const char* const kCultures[] = {"", "en-US", "de-DE", "fr-FR", "tr-TR"};

struct Moment {
    const char* Name;
    DateTime Value;
};

// The values sit on the edges: hour 0 and hour 12, which a 12-hour clock both writes as 12, a leap
// day, single digits that some cultures do not pad, and the years 1 and 9999.
const Moment kMoments[] = {
    {"Afternoon", DateTime::FromParts(2026, 12, 26, 15, 4, 5)},
    {"Midnight", DateTime::FromParts(2026, 1, 5, 0, 0, 0)},
    {"Noon", DateTime::FromParts(2024, 2, 29, 12, 30, 59)},
    {"SingleDigits", DateTime::FromParts(1999, 7, 4, 9, 8, 7)},
    {"FirstDay", DateTime::FromParts(1, 1, 1, 0, 0, 0)},
    {"LastSecond", DateTime::FromParts(9999, 12, 31, 23, 59, 59)},
};

std::string CultureLabel(const char* name) {
    std::string label = *name ? name : "Invariant";
    // GoogleTest allows only letters, digits and underscores in these names, so "en-US" becomes
    // "enUS" and the empty culture needs a word of its own.
    std::erase(label, '-');
    return label;
}

// The device's default date-time text of each culture reads back as the value it was written from.
class GeneralFormRoundTrip : public testing::TestWithParam<std::tuple<const char*, Moment>> {};

TEST_P(GeneralFormRoundTrip, ReadsBackWhatWasWritten) {
    const auto& [cultureName, moment] = GetParam();
    const Culture& culture = Culture::Get(cultureName);
    const std::string text = DateFormat::Format(moment.Value, "G", culture);
    SCOPED_TRACE(text);
    const std::optional<DateTime> parsed = DateParser::Parse(text, culture);
    ASSERT_TRUE(parsed.has_value());
    EXPECT_EQ(parsed->Ticks, moment.Value.Ticks);
    // The "G" text carries no zone, so none may be made up.
    EXPECT_EQ(parsed->Kind, DateTimeKind::Unspecified);
    // An empty format means the culture's general form, so both entry points must agree on this
    // text.
    EXPECT_EQ(DateParser::ParseExact(text, "", culture), parsed);
}

INSTANTIATE_TEST_SUITE_P(DateParser, GeneralFormRoundTrip,
                         testing::Combine(testing::ValuesIn(kCultures), testing::ValuesIn(kMoments)),
                         [](const auto& info) {
                             // Gives names such as "enUS_Noon", unique for each pair of culture
                             // and moment.
                             return CultureLabel(std::get<0>(info.param)) + "_" + std::get<1>(info.param).Name;
                         });

// The other lossless forms read back too, in every culture (the names of F in its own language).
TEST(DateParser, LosslessStandardFormsRoundTrip) {
    const DateTime value = DateTime::FromParts(2026, 12, 26, 3, 54, 3, 0, DateTimeKind::Utc).AddTicks(1234567);
    // Forms without a fraction lose the 1234567 extra ticks, so they are expected to give the
    // value cut down to its whole second.
    const DateTime seconds{value.Ticks - value.Ticks % TimeSpan::TicksPerSecond, DateTimeKind::Utc};
    const struct {
        const char* Format;
        DateTime Expected;
    } forms[] = {{"O", value}, {"F", seconds}, {"s", seconds}, {"u", seconds}, {"R", seconds},
                 {"yyyy-MM-dd HH:mm:ss.fffffff", value}, {"dddd d MMMM yy h:m:s tt", seconds}};
    for (const char* name : kCultures)
        for (const auto& form : forms) {
            const Culture& culture = Culture::Get(name);
            const std::string text = DateFormat::Format(value, form.Format, culture);
            SCOPED_TRACE(std::string(form.Format) + " [" + name + "] " + text);
            const auto parsed = DateParser::ParseExact(text, form.Format, culture);
            ASSERT_TRUE(parsed.has_value());
            // Only Ticks are compared, since some of these forms, such as the one starting with
            // yyyy-MM-dd, write nothing about the zone.
            EXPECT_EQ(parsed->Ticks, form.Expected.Ticks);
        }
}

struct Written {
    const char* Text;
    const char* CultureName;
    std::optional<DateTime> Expected;  // none: unreadable
};

void ExpectParses(const std::vector<Written>& rows) {
    for (const Written& row : rows) {
        SCOPED_TRACE(std::string("\"") + row.Text + "\" [" + row.CultureName + "]");
        const auto parsed = DateParser::Parse(row.Text, Culture::Get(row.CultureName));
        // The assertion leaves this helper at the first row that disagrees, before the optional is
        // dereferenced below.
        ASSERT_EQ(parsed.has_value(), row.Expected.has_value());
        if (!parsed) continue;
        EXPECT_EQ(parsed->Ticks, row.Expected->Ticks);
        EXPECT_EQ(parsed->Kind, row.Expected->Kind);
    }
}

// With the time left out this is midnight of unspecified kind, which is what date-only text should
// read as.
DateTime At(int y, int mo, int d, int h = 0, int mi = 0, int s = 0, DateTimeKind kind = DateTimeKind::Unspecified) {
    return DateTime::FromParts(y, mo, d, h, mi, s, 0, kind);
}

TEST(DateParser, ReadsHandWrittenDeviceText) {
    // Accepts what devices really write: a narrow no-break space before PM, a lower-case pm,
    // blanks around the text, and a day without its leading zero. 12 AM is hour 0. Seconds or the
    // whole time may be left out and then count as zero.
    ExpectParses({
        {"12/26/2026 3:04:05 PM", "en-US", At(2026, 12, 26, 15, 4, 5)},
        {"12/26/2026 3:04:05\u202FPM", "en-US", At(2026, 12, 26, 15, 4, 5)},
        {"12/26/2026 3:04:05 pm", "en-US", At(2026, 12, 26, 15, 4, 5)},
        {"1/5/2026 12:00:00 AM", "en-US", At(2026, 1, 5)},
        {"  26.12.2026 15:04:05 \t", "de-DE", At(2026, 12, 26, 15, 4, 5)},
        {"5.01.2026 07:08:09", "tr-TR", At(2026, 1, 5, 7, 8, 9)},
        {"05/01/2026 07:08:09", "fr-FR", At(2026, 1, 5, 7, 8, 9)},
        {"26.12.2026 15:04", "de-DE", At(2026, 12, 26, 15, 4)},
        {"26/12/2026", "fr-FR", At(2026, 12, 26)},
        {"12/26/2026 15:04:05", "", At(2026, 12, 26, 15, 4, 5)},
    });
}

TEST(DateParser, ReadsIsoVariantsInAnyCulture) {
    const DateTime utc = At(2026, 12, 26, 3, 54, 3, DateTimeKind::Utc);
    // A fraction counts in ticks of a ten-millionth of a second: ",5" is 5000000 ticks, and
    // .123456789 is cut after the seventh digit to 1234567. A trailing Z gives Utc; without it the
    // kind stays Unspecified. The culture has no influence on these forms.
    ExpectParses({
        {"2026-12-26T03:54:03.1234567Z", "de-DE", utc.AddTicks(1234567)},
        {"2026-12-26T03:54:03.123456789Z", "", utc.AddTicks(1234567)},
        {"2026-12-26T03:54:03,5Z", "", utc.AddTicks(5'000'000)},
        {"2026-12-26T03:54:03Z", "tr-TR", utc},
        {"2026-12-26 03:54:03Z", "", utc},
        {"2026-12-26T03:54:03", "en-US", At(2026, 12, 26, 3, 54, 3)},
        {"2026-12-26t03:54", "", At(2026, 12, 26, 3, 54)},
        {"2026-12-26", "fr-FR", At(2026, 12, 26)},
    });
}

// Offsets name an instant, which comes back as local wall time of the machine's zone.
TEST(DateParser, OffsetsBecomeLocalTime) {
    const char* old = std::getenv("TZ");
    // Copied because setenv may invalidate the pointer that getenv returned.
    const std::string saved = old ? old : "";
    // In POSIX notation EST5 is five hours behind UTC with no daylight saving, so the expected
    // values do not depend on the machine.
    ASSERT_EQ(setenv("TZ", "EST5", 1), 0);
    // 03:54:03 at +03:00 is 00:54:03 UTC, and five hours earlier is 19:54:03 on the previous day.
    // The row at -00:30 starts from 00:24:03 and reaches the same instant, which shows that the
    // sign also applies to an offset of zero hours.
    const DateTime local = At(2026, 12, 25, 19, 54, 3, DateTimeKind::Local);
    ExpectParses({
        {"2026-12-26T03:54:03+03:00", "", local},
        {"2026-12-26T03:54:03+0300", "", local},
        {"2026-12-26T03:54:03+03", "", local},
        {"2026-12-26T00:24:03-00:30", "", At(2026, 12, 25, 19, 54, 3, DateTimeKind::Local)},
    });
    // "O" writes the offset of a Local value, so reading it converts to UTC and back; the 42 extra
    // ticks would reveal a lost fraction.
    const DateTime written = At(2026, 12, 26, 3, 54, 3, DateTimeKind::Local).AddTicks(42);
    const auto roundTrip = DateParser::ParseExact(DateFormat::Format(written, "O"), "O");
    ASSERT_TRUE(roundTrip.has_value());
    EXPECT_EQ(roundTrip->Ticks, written.Ticks);
    EXPECT_EQ(roundTrip->Kind, DateTimeKind::Local);
    // The offset -5 equals the zone's own, so midnight stays midnight. Year and month are not in
    // the text and default to 1.
    EXPECT_EQ(DateParser::ParseExact("26 -5", "dd z")->Ticks, At(1, 1, 26).Ticks);
    // An unset variable is not the same as an empty one, so it is removed again instead of being
    // set to "".
    if (old)
        setenv("TZ", saved.c_str(), 1);
    else
        unsetenv("TZ");
}

TEST(DateParser, DamagedOrForeignTextReadsAsNone) {
    // Each row breaks one rule, and a broken rule gives none instead of a corrected guess.
    // February 30 does not roll over into March, and hour 24 and minute 60 are out of range. An
    // en-US time needs its designator and an hour from 1 to 12, so 13 PM and 0 AM fail. Years
    // outside 1 to 9999 and numbers too long for an integer are refused, as is text left over
    // after a valid date. ISO text needs its full digits, at least one digit after the point, and
    // a time before any Z.
    ExpectParses({
        {"", "", std::nullopt},
        {"   ", "", std::nullopt},
        {"yesterday", "en-US", std::nullopt},
        {"13/26/2026 3:04:05 PM", "en-US", std::nullopt},
        {"02/30/2026 00:00:00", "", std::nullopt},
        {"12/26/2026 24:00:00", "", std::nullopt},
        {"12/26/2026 15:60:00", "", std::nullopt},
        {"12/26/2026 3:04:05", "en-US", std::nullopt},
        {"12/26/2026 13:04:05 PM", "en-US", std::nullopt},
        {"12/26/2026 0:04:05 AM", "en-US", std::nullopt},
        {"12/26/2026 3:04:05 XM", "en-US", std::nullopt},
        {"12/26/2026 15:04:05 and more", "", std::nullopt},
        {"12/26/2026 15:04:05", "fr-FR", std::nullopt},
        {"26.12.2026 15:04:05", "en-US", std::nullopt},
        {"12/26/10000 00:00:00", "", std::nullopt},
        {"12/26/0000 00:00:00", "", std::nullopt},
        {"99999999999999999999/1/2026 00:00:00", "", std::nullopt},
        {"\xD9\xA1\xD9\xA2/\xD9\xA2\xD9\xA6/2026 00:00:00", "", std::nullopt},
        {"\xFF\xFE/26/2026 15:04:05", "", std::nullopt},
        {"12/26/2026 15:04:0", "", std::nullopt},
        {"2026-12-26T03:54:03+15:00", "", std::nullopt},
        {"2026-12-26T03:54:03+03:75", "", std::nullopt},
        {"2026-13-01", "", std::nullopt},
        {"2026-12-26T", "", std::nullopt},
        {"2026-12-26Z", "", std::nullopt},
        {"2026-12-26T03:54:03.Z", "", std::nullopt},
        {"+2026-12-26", "", std::nullopt},
        {"2026-1-26", "", std::nullopt},
    });
}

TEST(DateParser, ExactFormsCheckWhatTheyRead) {
    // Redundant parts must agree: a wrong day name or "15:54 AM" gives none. "Ö" begins both
    // Turkish designators, so it is refused with a 12-hour clock but harmless beside hour 15.
    // Two-digit years split between 49 (2049) and 75 (1975). FFF makes the fraction optional
    // together with its point, yet a point without digits fails. The slash in a format stands for
    // the culture's separator, a dot in de-DE. An open quote, an unknown letter or too many f's
    // also give none.
    const struct {
        const char* Text;
        const char* Format;
        const char* CultureName;
        std::optional<DateTime> Expected;
    } rows[] = {
        {"Sat, 26 Dec 2026 03:54:03 GMT", "R", "", At(2026, 12, 26, 3, 54, 3, DateTimeKind::Utc)},
        {"Fri, 26 Dec 2026 03:54:03 GMT", "R", "", std::nullopt},  // the day name disagrees
        {"Samstag, 26. Dezember 2026", "D", "de-DE", At(2026, 12, 26)},
        {"26 aralık 2026 cumartesi", "D", "tr-TR", At(2026, 12, 26)},
        {"samedi 26 DÉCEMBRE 2026", "D", "fr-FR", At(2026, 12, 26)},
        {"26 Dezember 2026", "D", "de-DE", std::nullopt},
        {"05", "ss.FFF", "", At(1, 1, 1, 0, 0, 5)},
        {"05.1", "ss.FFF", "", At(1, 1, 1, 0, 0, 5).AddTicks(1'000'000)},
        {"05.", "ss.FFF", "", std::nullopt},
        {"75-4-3", "yy-M-d", "", At(1975, 4, 3)},
        {"49-4-3", "y-M-d", "", At(2049, 4, 3)},
        {"3:54 ÖS", "h:mm tt", "tr-TR", At(1, 1, 1, 15, 54)},
        {"3:54 Ö", "h:mm t", "tr-TR", std::nullopt},  // Ö begins both designators
        {"15:54 Ö", "HH:mm t", "tr-TR", At(1, 1, 1, 15, 54)},
        {"15:54 AM", "HH:mm tt", "", std::nullopt},
        {"2026 A.D.", "yyyy g", "", At(2026, 1, 1)},
        {"26.12.2026", "dd/MM/yyyy", "de-DE", At(2026, 12, 26)},
        {"26/12/2026", "dd/MM/yyyy", "de-DE", std::nullopt},
        {"26 its", "d 'it''s'", "", At(1, 1, 26)},
        {"26", "d 'open", "", std::nullopt},
        {"26", "X", "", std::nullopt},
        {"26", "fffffffff", "", std::nullopt},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(std::string("\"") + row.Text + "\" as " + row.Format);
        const auto parsed = DateParser::ParseExact(row.Text, row.Format, Culture::Get(row.CultureName));
        ASSERT_EQ(parsed.has_value(), row.Expected.has_value());
        if (!parsed) continue;
        EXPECT_EQ(parsed->Ticks, row.Expected->Ticks);
        EXPECT_EQ(parsed->Kind, row.Expected->Kind);
    }
}

// A device's language picks the culture its default date text is read in.
TEST(Culture, TheDeviceLanguageNamesTheCultureItWritesIn) {
    // Case and the kind of separator do not matter, so "tr_TR" and "DE-de" are found. The language
    // must match as a whole: "english" is not taken for "en". Anything else falls back to the
    // culture with the empty name.
    const struct {
        const char* Language;
        const char* Culture;
    } rows[] = {{"en", "en-US"}, {"tr", "tr-TR"}, {"tr_TR", "tr-TR"}, {"DE-de", "de-DE"}, {"fr", "fr-FR"},
                {"ar", ""},      {"th", ""},      {"", ""},           {"e", ""},          {"english", ""}};
    for (const auto& row : rows)
        EXPECT_EQ(Culture::ForLanguage(row.Language).Name, row.Culture) << "\"" << row.Language << "\"";
}

}  // namespace
}  // namespace Engine

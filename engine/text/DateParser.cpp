/*
 * Reads date-times by walking a Cursor over the text while pattern tokens or the fixed ISO layout
 * say what must come next. The readers collect raw numbers in Parts, and Assemble then checks them
 * together and builds the value, so fields may come in any order. Parse trims the text, tries ISO,
 * then the culture's standard forms, with a fresh Cursor and Parts for each attempt. A failed
 * reader may leave the Cursor part way, so callers give up on that attempt and do not resume it.
 */
#include "engine/text/DateParser.h"

#include <array>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <unicode/stringoptions.h>
#include <unicode/unistr.h>

#include "engine/text/DatePattern.h"
#include "engine/text/FormatError.h"
#include "engine/text/Utf8.h"

namespace Engine {
namespace {

// White space a device may write between the fields: plain, tab, no-break and narrow no-break.
size_t SpaceAt(std::string_view s, size_t pos) {
    // Returns the byte length of the white space at pos, or 0 for none, so callers can use it both
    // as a test and as a step.
    if (pos >= s.size()) return 0;
    if (s[pos] == ' ' || s[pos] == '\t') return 1;
    if (s.substr(pos, 2) == "\xC2\xA0") return 2;
    if (s.substr(pos, 3) == "\xE2\x80\xAF") return 3;
    return 0;
}

std::string_view Trim(std::string_view s) {
    while (size_t n = SpaceAt(s, 0)) s.remove_prefix(n);
    for (bool cut = true; cut && !s.empty();) {
        cut = false;
        // White space here is one to three bytes long, so the end is probed at each length, and a
        // cut counts when the space fills exactly those bytes. After a cut the search starts
        // again, which removes mixed runs.
        for (size_t n : {size_t{1}, size_t{2}, size_t{3}})
            if (s.size() >= n && SpaceAt(s, s.size() - n) == n) {
                s.remove_suffix(n);
                cut = true;
                break;
            }
    }
    return s;
}

// Holds a view, so the text must outlive it. Pos never passes the end, which Consume relies on
// because substr throws beyond it. Consume and Digits leave Pos alone when they fail.
struct Cursor {
    std::string_view Text;
    size_t Pos = 0;

    bool AtEnd() const { return Pos >= Text.size(); }
    char Peek() const { return AtEnd() ? '\0' : Text[Pos]; }
    bool Consume(std::string_view s) {
        if (Text.substr(Pos, s.size()) != s) return false;
        Pos += s.size();
        return true;
    }
    bool ConsumeSpaces() {
        const size_t start = Pos;
        while (size_t n = SpaceAt(Text, Pos)) Pos += n;
        return Pos > start;
    }
    // Between min and max ASCII digits (as many as there are, up to max).
    bool Digits(size_t min, size_t max, int64_t& out) {
        size_t n = 0;
        int64_t value = 0;
        // Stops at max even if more digits follow, which lets adjoining fields such as yyyyMMdd be
        // split by width. With min 0, no digits at all is a success with value 0.
        while (n < max && Pos + n < Text.size() && Text[Pos + n] >= '0' && Text[Pos + n] <= '9') {
            value = value * 10 + (Text[Pos + n] - '0');
            ++n;
        }
        if (n < min) return false;
        Pos += n;
        out = value;
        return true;
    }
};

bool SameIgnoringCase(std::string_view a, std::string_view b) {
    const auto ua = icu::UnicodeString::fromUTF8(icu::StringPiece(a.data(), static_cast<int32_t>(a.size())));
    const auto ub = icu::UnicodeString::fromUTF8(icu::StringPiece(b.data(), static_cast<int32_t>(b.size())));
    // Folds case by Unicode's default rules, whatever the culture, so accented month and day names
    // compare properly where an ASCII comparison would not.
    return ua.caseCompare(ub, U_FOLD_CASE_DEFAULT) == 0;
}

// The bytes of the next `codePoints` code points of the text from pos.
std::string_view Prefix(std::string_view text, size_t pos, size_t codePoints) {
    size_t end = pos;
    for (size_t k = 0; k < codePoints && end < text.size(); ++k) Utf8::Next(text, end);
    return text.substr(pos, end - pos);
}

constexpr int kNoMatch = -1;
constexpr int kAmbiguous = -2;

// The index of the longest name the text goes on with, ignoring case; kAmbiguous when two
// names match equally long ("Ö" begins both Turkish designators).
template <size_t N>
int MatchName(Cursor& c, const std::array<std::string_view, N>& names) {
    int best = kNoMatch;
    size_t bestBytes = 0, bestLength = 0;
    bool tie = false;
    for (size_t i = 0; i < N; ++i) {
        // An empty name would equal the empty prefix and so match any text.
        if (names[i].empty()) continue;
        const size_t length = Utf8::Length(names[i]);
        // The candidate is cut by code points, not bytes, because upper and lower case forms can
        // differ in byte length. For the same reason the cursor later advances by the candidate's
        // bytes, not the name's.
        const std::string_view candidate = Prefix(c.Text, c.Pos, length);
        if (!SameIgnoringCase(candidate, names[i])) continue;
        // A longer match replaces a shorter one and clears the tie, so the order of the names does
        // not matter. Two matches of equal length are the same name apart from case.
        if (best == kNoMatch || length > bestLength) {
            best = static_cast<int>(i);
            bestBytes = candidate.size();
            bestLength = length;
            tie = false;
        } else if (length == bestLength) {
            tie = true;
        }
    }
    if (best == kNoMatch) return kNoMatch;
    // The text is consumed on a tie too, so reading can go on and the caller decides whether the
    // ambiguity matters.
    c.Pos += bestBytes;
    return tie ? kAmbiguous : best;
}

std::string_view FirstCodePoint(std::string_view s) { return Prefix(s, 0, 1); }

// Fields as read, before any range check. The defaults stand for what the pattern lacks, giving
// midnight on 0001-01-01. The numbers are int64_t because Digits writes straight into them, and -1
// in DayOfWeek means no day name was read.
struct Parts {
    int64_t Year = 1, Month = 1, Day = 1;
    int64_t Hour = 0, Minute = 0, Second = 0, Fraction = 0;
    int DayOfWeek = -1;
    bool TwelveHour = false;
    bool HourRead = false;
    int Designator = kNoMatch;  // 0 AM, 1 PM, kAmbiguous when the text does not tell
    bool Utc = false;
    std::optional<int64_t> OffsetTicks;
};

// A two-digit year the way .NET reads it: up to 49 is this century, 50 and up the last one.
int64_t FullYear(int64_t twoDigits) { return twoDigits < 50 ? 2000 + twoDigits : 1900 + twoDigits; }

// "+hh", "+hh:mm" or "+hhmm" (colon as given); hours up to 14.
bool ReadOffset(Cursor& c, size_t hourDigitsMin, bool minutes, bool colonOptional, Parts& p) {
    const char sign = c.Peek();
    if (sign != '+' && sign != '-') return false;
    ++c.Pos;
    int64_t h = 0, m = 0;
    if (!c.Digits(hourDigitsMin, 2, h) || h > 14) return false;
    if (minutes) {
        const bool colon = c.Consume(":");
        // With colonOptional, "+03:30" and "+0330" both give 30 minutes, and "+03" leaves m at 0.
        // Without it, the colon and two minute digits must be there.
        if (colon || !colonOptional) {
            if (!colon || !c.Digits(2, 2, m)) return false;
        } else if (c.Peek() >= '0' && c.Peek() <= '9') {
            if (!c.Digits(2, 2, m)) return false;
        }
        if (m > 59) return false;
    }
    const int64_t ticks = h * TimeSpan::TicksPerHour + m * TimeSpan::TicksPerMinute;
    p.OffsetTicks = sign == '-' ? -ticks : ticks;
    return true;
}

bool ReadLiteral(Cursor& c, std::string_view literal) {
    for (size_t i = 0; i < literal.size(); ++i) {
        if (literal[i] == ' ') {
            // One pattern space takes the whole run of white space, and at least one must be
            // present. Other characters are compared byte by byte, which also works for multi-byte
            // ones.
            if (!c.ConsumeSpaces()) return false;
        } else if (!c.Consume(literal.substr(i, 1))) {
            return false;
        }
    }
    return true;
}

bool ReadFraction(Cursor& c, size_t minDigits, size_t maxDigits, Parts& p) {
    const size_t start = c.Pos;
    int64_t digits = 0;
    if (!c.Digits(minDigits, maxDigits, digits)) return false;
    // Scales to ticks by the count of digits read, not their value: "5" becomes 5000000 and "05"
    // becomes 500000.
    for (size_t k = c.Pos - start; k < DatePattern::kMaxFractionDigits; ++k) digits *= 10;
    p.Fraction = digits;
    return true;
}

bool ReadField(Cursor& c, const DatePattern::Token& t, const Culture& culture, Parts& p) {
    const size_t n = t.Count;
    const size_t width = n == 1 ? 1 : 2;  // one letter: one or two digits; more: exactly two
    switch (t.Letter) {
        case 'd':
            if (n <= 2) return c.Digits(width, 2, p.Day);
            p.DayOfWeek = MatchName(c, n == 3 ? culture.AbbreviatedDayNames : culture.DayNames);
            // Both kNoMatch and kAmbiguous are negative, so this one test rejects either.
            return p.DayOfWeek >= 0;
        case 'M':
            if (n <= 2) return c.Digits(width, 2, p.Month);
            // The index starts at 0 and months at 1. A failed match (-1) becomes 0 and an
            // ambiguous one (-2) becomes -1, so both fall below the limit in the return.
            p.Month = MatchName(c, n == 3 ? culture.AbbreviatedMonthNames : culture.MonthNames) + 1;
            return p.Month >= 1;
        case 'y':
            if (n <= 2) {
                if (!c.Digits(width, 2, p.Year)) return false;
                p.Year = FullYear(p.Year);
                return true;
            }
            // yyy takes three or four digits; from yyyy on, the count must equal the number of
            // letters.
            return c.Digits(n, n < 4 ? 4 : n, p.Year);
        case 'h':
        case 'H':
            p.TwelveHour = t.Letter == 'h';
            p.HourRead = true;
            return c.Digits(width, 2, p.Hour);
        case 'm':
            return c.Digits(width, 2, p.Minute);
        case 's':
            return c.Digits(width, 2, p.Second);
        case 'f':
            return ReadFraction(c, n, n, p);
        case 'F':
            return ReadFraction(c, 0, n, p);
        case 't': {
            const std::array<std::string_view, 2> marks =
                n == 1 ? std::array{FirstCodePoint(culture.AmDesignator), FirstCodePoint(culture.PmDesignator)}
                       : std::array{culture.AmDesignator, culture.PmDesignator};
            p.Designator = MatchName(c, marks);
            // An ambiguous designator passes here, since a 24-hour field elsewhere in the pattern
            // can settle the hour. Assemble rejects it for a 12-hour one.
            return p.Designator != kNoMatch;
        }
        case 'g':
            return MatchName(c, std::array{culture.EraName}) == 0;
        case 'z':
            return ReadOffset(c, width, n >= 3, false, p);
        case 'K':
            if (c.Consume("Z")) {
                p.Utc = true;
                return true;
            }
            // K writes nothing for an unspecified kind, so having no sign is a match that consumes
            // nothing. Stray text is caught by a later token or by the end check.
            return c.Peek() != '+' && c.Peek() != '-' ? true : ReadOffset(c, 2, true, false, p);
        case ':':
            return c.Consume(culture.TimeSeparator);
        case '/':
            return c.Consume(culture.DateSeparator);
        default:
            return ReadLiteral(c, t.Literal);
    }
}

bool ReadPattern(Cursor& c, const std::vector<DatePattern::Token>& tokens, const Culture& culture, Parts& p) {
    for (size_t i = 0; i < tokens.size(); ++i) {
        const DatePattern::Token& t = tokens[i];
        // The point may be the tail of a longer literal, so the part before it is still required
        // when the point is missing.
        const bool dotBeforeF = t.Letter == 0 && !t.Literal.empty() && t.Literal.back() == '.' &&
                                i + 1 < tokens.size() && tokens[i + 1].Letter == 'F';
        if (!dotBeforeF) {
            if (!ReadField(c, t, culture, p)) return false;
            continue;
        }
        // The formatter drops the point before an empty F fraction.
        if (!ReadLiteral(c, std::string_view(t.Literal).substr(0, t.Literal.size() - 1))) return false;
        // The F token is dealt with here together with its point, so the loop must skip it. Once a
        // point is present, at least one digit has to follow.
        ++i;
        if (c.Consume(".") && !ReadFraction(c, 1, tokens[i].Count, p)) return false;
    }
    // Text left over is a failure. Parse depends on this to tell its forms apart, for a shorter
    // pattern could otherwise accept the start of a longer text.
    return c.AtEnd();
}

std::optional<DateTime> Assemble(Parts p) {
    if (p.Designator == kAmbiguous && p.TwelveHour) return std::nullopt;
    if (p.HourRead && p.Designator >= 0) {
        if (p.TwelveHour) {
            if (p.Hour < 1 || p.Hour > 12) return std::nullopt;
            // Taking the remainder first makes 12 count as 0: 12 AM gives 0, 12 PM gives 12 and 3
            // PM gives 15.
            p.Hour = p.Hour % 12 + (p.Designator == 1 ? 12 : 0);
        } else if ((p.Designator == 1) != (p.Hour >= 12)) {
            return std::nullopt;
        }
    }
    // These bounds come before the casts to int. They let day 31 through for any month; an
    // out_of_range thrown while the value is built is turned into none below.
    if (p.Month < 1 || p.Month > 12 || p.Day < 1 || p.Day > 31 || p.Year < 1 || p.Year > 9999 || p.Hour > 23 ||
        p.Minute > 59 || p.Second > 59)
        return std::nullopt;
    DateTime value;
    try {
        value = DateTime::FromParts(static_cast<int>(p.Year), static_cast<int>(p.Month), static_cast<int>(p.Day),
                                    static_cast<int>(p.Hour), static_cast<int>(p.Minute),
                                    static_cast<int>(p.Second))
                    .AddTicks(p.Fraction);
    } catch (const std::out_of_range&) {
        return std::nullopt;
    }
    // The day name is checked against the date as written, before an offset can move it to a
    // neighbouring day.
    if (p.DayOfWeek >= 0 && value.DayOfWeek() != p.DayOfWeek) return std::nullopt;
    if (p.OffsetTicks) {
        // 15:00 at "+03:00" is 12:00 UTC, to which the local zone's offset at that instant is
        // added. Both steps can leave the calendar near its ends, so each result is checked.
        const int64_t utc = value.Ticks - *p.OffsetTicks;
        if (utc < 0 || utc > DateTime::MaxTicks) return std::nullopt;
        const int64_t local = utc + DatePattern::LocalOffsetAtUtcTicks(utc);
        if (local < 0 || local > DateTime::MaxTicks) return std::nullopt;
        return DateTime{local, DateTimeKind::Local};
    }
    value.Kind = p.Utc ? DateTimeKind::Utc : DateTimeKind::Unspecified;
    return value;
}

}  // namespace

std::optional<DateTime> DateParser::ParseExact(std::string_view text, std::string_view format, const Culture& culture) {
    std::string pattern(format);
    const Culture* used = &culture;
    bool utc = false;
    if (format.size() <= 1) {
        const char letter = format.empty() ? 'G' : format[0];
        const auto standard = DatePattern::StandardFormat(letter == 'U' ? 'F' : letter, culture);
        if (!standard) return std::nullopt;
        pattern = standard->Format;
        used = standard->UsedCulture;
        // These forms end in a quoted Z or GMT, or for U carry no mark at all, so no token reports
        // UTC. The round-trip form needs no entry because its K token sets the flag.
        utc = letter == 'U' || letter == 'u' || letter == 'r' || letter == 'R';
    }
    std::vector<DatePattern::Token> tokens;
    try {
        tokens = DatePattern::Tokens(pattern);
    } catch (const FormatError&) {
        return std::nullopt;
    }
    Cursor c{text};
    Parts parts;
    if (!ReadPattern(c, tokens, *used, parts)) return std::nullopt;
    parts.Utc = parts.Utc || utc;
    return Assemble(parts);
}

std::optional<DateTime> DateParser::ParseIso(std::string_view text) {
    Cursor c{text};
    Parts p;
    if (!c.Digits(4, 4, p.Year) || !c.Consume("-") || !c.Digits(2, 2, p.Month) || !c.Consume("-") ||
        !c.Digits(2, 2, p.Day))
        return std::nullopt;
    if (!c.AtEnd()) {
        if (c.Peek() != 'T' && c.Peek() != 't' && c.Peek() != ' ') return std::nullopt;
        ++c.Pos;
        if (!c.Digits(2, 2, p.Hour) || !c.Consume(":") || !c.Digits(2, 2, p.Minute)) return std::nullopt;
        if (c.Consume(":")) {
            if (!c.Digits(2, 2, p.Second)) return std::nullopt;
            if (c.Consume(".") || c.Consume(",")) {
                if (!ReadFraction(c, 1, DatePattern::kMaxFractionDigits, p)) return std::nullopt;
                int64_t ignored = 0;
                // Digits past the seventh are read and dropped without rounding: ".123456789"
                // keeps 1234567 ticks.
                while (c.Digits(1, 1, ignored)) {
                }
            }
        }
        // A zone is looked for after a time, not after a bare date, so "2026-12-26Z" is not read.
        if (c.Consume("Z") || c.Consume("z"))
            p.Utc = true;
        else if (!c.AtEnd() && !ReadOffset(c, 2, true, true, p))
            return std::nullopt;
    }
    if (!c.AtEnd()) return std::nullopt;
    return Assemble(p);
}

std::optional<DateTime> DateParser::Parse(std::string_view text, const Culture& culture) {
    const std::string_view trimmed = Trim(text);
    // ISO goes first whatever the culture, so a stored ISO text reads the same way under each of
    // them.
    if (auto iso = ParseIso(trimmed)) return iso;
    for (const char* format : {"G", "g", "d"})
        if (auto value = ParseExact(trimmed, format, culture)) return value;
    return std::nullopt;
}

}  // namespace Engine

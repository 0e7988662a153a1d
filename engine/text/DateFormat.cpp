/*
 * Writes a date-time as text. A format of one letter, or none, is looked up as a culture pattern,
 * while a longer one is taken as the pattern itself. The pattern is split into tokens by
 * DatePattern, the same splitter DateParser uses, and Custom appends the text of one token after
 * another to a single string. Range checking comes first, so the calendar fields are read from a
 * valid value.
 */
#include "engine/text/DateFormat.h"

#include <algorithm>

#include "engine/text/DatePattern.h"
#include "engine/text/FormatError.h"
#include "engine/text/Utf8.h"

namespace Engine {
namespace {

void Pad(std::string& out, int64_t value, size_t width) {
    std::string digits = std::to_string(value);
    if (digits.size() < width) out.append(width - digits.size(), '0');
    out += digits;
}

// The sign is written apart from the magnitude, so padding applies to bare digits. For minus three
// and a half hours, minutes is 210: one letter gives "-3", two give "-03", three or more give
// "-03:30".
void Offset(std::string& out, int64_t ticks, size_t letters) {
    out.push_back(ticks < 0 ? '-' : '+');
    const int64_t minutes = (ticks < 0 ? -ticks : ticks) / TimeSpan::TicksPerMinute;
    if (letters == 1) {
        out += std::to_string(minutes / 60);
        return;
    }
    Pad(out, minutes / 60, 2);
    if (letters >= 3) {
        out.push_back(':');
        Pad(out, minutes % 60, 2);
    }
}

std::string FirstCodePoint(std::string_view s) {
    if (s.empty()) return {};
    size_t pos = 0;
    Utf8::Next(s, pos);
    return std::string(s.substr(0, pos));
}

std::string Custom(const DateTime& v, std::string_view f, const Culture& c) {
    const int year = v.Year();
    const int month = v.Month();
    const int day = v.Day();
    const int hour = v.Hour();
    const int64_t fraction = v.Ticks % TimeSpan::TicksPerSecond;
    std::string out;
    for (const DatePattern::Token& t : DatePattern::Tokens(f)) {
        const size_t n = t.Count;
        switch (t.Letter) {
            case 'd':
                if (n <= 2)
                    Pad(out, day, n);
                else
                    out += n == 3 ? c.AbbreviatedDayNames[static_cast<size_t>(v.DayOfWeek())]
                                  : c.DayNames[static_cast<size_t>(v.DayOfWeek())];
                break;
            case 'M':
                if (n <= 2)
                    Pad(out, month, n);
                else
                    out += n == 3 ? c.AbbreviatedMonthNames[static_cast<size_t>(month - 1)]
                                  : c.MonthNames[static_cast<size_t>(month - 1)];
                break;
            case 'y':
                // One or two letters keep the last two digits, so 2005 gives "5" for y and "05"
                // for yy. Longer runs pad the whole year: yyyyy gives "02005".
                Pad(out, n <= 2 ? year % 100 : year, n);
                break;
            case 'h':
                // Hours 0 and 12 both show as 12, and 15 shows as 3. The width stops at two
                // however long the run is.
                Pad(out, hour % 12 == 0 ? 12 : hour % 12, std::min<size_t>(n, 2));
                break;
            case 'H':
                Pad(out, hour, std::min<size_t>(n, 2));
                break;
            case 'm':
                Pad(out, v.Minute(), std::min<size_t>(n, 2));
                break;
            case 's':
                Pad(out, v.Second(), std::min<size_t>(n, 2));
                break;
            case 'f':
            case 'F': {
                int64_t divisor = 1;
                // Scales the seven-digit tick fraction down to n digits by cutting, not rounding:
                // for fff the divisor is 10000, so 1234567 gives "123".
                for (size_t k = n; k < DatePattern::kMaxFractionDigits; ++k) divisor *= 10;
                std::string digits;
                Pad(digits, fraction / divisor, n);
                if (t.Letter == 'F') {
                    while (!digits.empty() && digits.back() == '0') digits.pop_back();
                    if (digits.empty() && !out.empty() && out.back() == '.') out.pop_back();
                }
                out += digits;
                break;
            }
            case 't': {
                const std::string_view designator = hour < 12 ? c.AmDesignator : c.PmDesignator;
                // Takes a whole code point, since cutting one byte would split a designator that
                // starts with a non-ASCII letter.
                out += n == 1 ? FirstCodePoint(designator) : std::string(designator);
                break;
            }
            case 'g':
                out += c.EraName;
                break;
            case 'z':
                Offset(out, DatePattern::LocalOffsetTicks(v), n);
                break;
            case 'K':
                if (v.Kind == DateTimeKind::Utc)
                    out.push_back('Z');
                else if (v.Kind == DateTimeKind::Local)
                    Offset(out, DatePattern::LocalOffsetTicks(v), 3);
                break;
            case ':':
                out += c.TimeSeparator;
                break;
            case '/':
                out += c.DateSeparator;
                break;
            default:
                out += t.Literal;
                break;
        }
    }
    return out;
}

}  // namespace

std::string DateFormat::Format(const DateTime& value, std::string_view format, const Culture& culture) {
    if (value.Ticks < 0 || value.Ticks > DateTime::MaxTicks)
        throw FormatError("Format: date-time outside 0001-01-01 .. 9999-12-31");
    if (format.size() > 1) return Custom(value, format, culture);
    const char letter = format.empty() ? 'G' : format[0];
    // StandardFormat has no entry for U, so it is handled here as F on the value moved to UTC. The
    // clamp keeps a value near either end of the calendar within range after the shift.
    if (letter == 'U') {
        const int64_t ticks =
            std::clamp(value.Ticks - DatePattern::LocalOffsetTicks(value), int64_t{0}, DateTime::MaxTicks);
        const auto full = DatePattern::StandardFormat('F', culture);
        return Custom({ticks, DateTimeKind::Utc}, full->Format, culture);
    }
    const auto standard = DatePattern::StandardFormat(letter, culture);
    if (!standard)
        throw FormatError("Format: \"" + std::string(format) + "\" is not a standard date format");
    // The culture comes from the lookup, not the argument, because O, s, u and R switch to the
    // invariant one.
    return Custom(value, standard->Format, *standard->UsedCulture);
}

}  // namespace Engine

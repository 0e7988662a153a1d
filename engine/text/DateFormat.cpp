#include "engine/text/DateFormat.h"

#include <algorithm>
#include <ctime>

#include "engine/text/FormatError.h"
#include "engine/text/Utf8.h"

namespace Engine {
namespace {

constexpr std::string_view kRoundTrip = "yyyy'-'MM'-'dd'T'HH':'mm':'ss'.'fffffffK";
constexpr std::string_view kSortable = "yyyy'-'MM'-'dd'T'HH':'mm':'ss";
constexpr std::string_view kUniversalSortable = "yyyy'-'MM'-'dd HH':'mm':'ss'Z'";
constexpr std::string_view kRfc1123 = "ddd, dd MMM yyyy HH':'mm':'ss 'GMT'";
constexpr int kMaxFractionDigits = 7;

long OffsetSecondsAt(time_t t) {
    std::tm tm{};
    if (!localtime_r(&t, &tm)) return 0;
    return tm.tm_gmtoff;
}

// Offset of the local time zone for this value; zero for a UTC value.
int64_t LocalOffsetTicks(const DateTime& v) {
    if (v.Kind == DateTimeKind::Utc) return 0;
    tzset();
    const int64_t seconds = (v.Ticks - DateTime::UnixEpochTicks) / TimeSpan::TicksPerSecond;
    const auto local = static_cast<time_t>(seconds);
    // The value is local wall time: look the offset up again at the instant it names.
    const long guess = OffsetSecondsAt(local);
    return static_cast<int64_t>(OffsetSecondsAt(local - guess)) * TimeSpan::TicksPerSecond;
}

void Pad(std::string& out, int64_t value, size_t width) {
    std::string digits = std::to_string(value);
    if (digits.size() < width) out.append(width - digits.size(), '0');
    out += digits;
}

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
    size_t i = 0;
    while (i < f.size()) {
        const char ch = f[i];
        size_t n = 1;
        while (i + n < f.size() && f[i + n] == ch) ++n;
        switch (ch) {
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
                if (n <= 2)
                    Pad(out, year % 100, n);
                else
                    Pad(out, year, n);
                break;
            case 'h':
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
                if (n > kMaxFractionDigits)
                    throw FormatError("Format: at most seven f or F in a date format");
                int64_t divisor = 1;
                for (size_t k = n; k < kMaxFractionDigits; ++k) divisor *= 10;
                std::string digits;
                Pad(digits, fraction / divisor, n);
                if (ch == 'F') {
                    while (!digits.empty() && digits.back() == '0') digits.pop_back();
                    if (digits.empty() && !out.empty() && out.back() == '.') out.pop_back();
                }
                out += digits;
                break;
            }
            case 't': {
                const std::string_view designator = hour < 12 ? c.AmDesignator : c.PmDesignator;
                out += n == 1 ? FirstCodePoint(designator) : std::string(designator);
                break;
            }
            case 'g':
                out += c.EraName;
                break;
            case 'z':
                Offset(out, LocalOffsetTicks(v), n);
                break;
            case 'K':
                n = 1;
                if (v.Kind == DateTimeKind::Utc)
                    out.push_back('Z');
                else if (v.Kind == DateTimeKind::Local)
                    Offset(out, LocalOffsetTicks(v), 3);
                break;
            case ':':
                n = 1;
                out += c.TimeSeparator;
                break;
            case '/':
                n = 1;
                out += c.DateSeparator;
                break;
            case '\'':
            case '"': {
                size_t j = i + 1;
                for (; j < f.size() && f[j] != ch; ++j) {
                    if (f[j] == '\\' && j + 1 < f.size()) ++j;
                    out.push_back(f[j]);
                }
                if (j >= f.size())
                    throw FormatError("Format: unclosed quote in date format \"" + std::string(f) + "\"");
                n = j - i + 1;
                break;
            }
            case '%':
                if (i + 1 >= f.size() || f[i + 1] == '%')
                    throw FormatError("Format: '%' must be followed by one format letter");
                out += Custom(v, f.substr(i + 1, 1), c);
                n = 2;
                break;
            case '\\':
                if (i + 1 >= f.size()) throw FormatError("Format: date format ends in '\\'");
                out.push_back(f[i + 1]);
                n = 2;
                break;
            default:
                n = 1;
                out.push_back(ch);
                break;
        }
        i += n;
    }
    return out;
}

std::string Joined(std::string_view a, std::string_view b) {
    std::string s(a);
    s.push_back(' ');
    s += b;
    return s;
}

}  // namespace

std::string DateFormat::Format(const DateTime& value, std::string_view format, const Culture& culture) {
    if (value.Ticks < 0 || value.Ticks > DateTime::MaxTicks)
        throw FormatError("Format: date-time outside 0001-01-01 .. 9999-12-31");
    if (format.size() > 1) return Custom(value, format, culture);
    const Culture& inv = Culture::Invariant();
    const Culture& c = culture;
    switch (format.empty() ? 'G' : format[0]) {
        case 'd':
            return Custom(value, c.ShortDatePattern, c);
        case 'D':
            return Custom(value, c.LongDatePattern, c);
        case 'f':
            return Custom(value, Joined(c.LongDatePattern, c.ShortTimePattern), c);
        case 'F':
            return Custom(value, Joined(c.LongDatePattern, c.LongTimePattern), c);
        case 'g':
            return Custom(value, Joined(c.ShortDatePattern, c.ShortTimePattern), c);
        case 'G':
            return Custom(value, Joined(c.ShortDatePattern, c.LongTimePattern), c);
        case 'm':
        case 'M':
            return Custom(value, c.MonthDayPattern, c);
        case 'y':
        case 'Y':
            return Custom(value, c.YearMonthPattern, c);
        case 't':
            return Custom(value, c.ShortTimePattern, c);
        case 'T':
            return Custom(value, c.LongTimePattern, c);
        case 'o':
        case 'O':
            return Custom(value, kRoundTrip, inv);
        case 's':
            return Custom(value, kSortable, inv);
        case 'u':
            return Custom(value, kUniversalSortable, inv);
        case 'r':
        case 'R':
            return Custom(value, kRfc1123, inv);
        case 'U': {
            const int64_t ticks =
                std::clamp(value.Ticks - LocalOffsetTicks(value), int64_t{0}, DateTime::MaxTicks);
            return Custom({ticks, DateTimeKind::Utc}, Joined(c.LongDatePattern, c.LongTimePattern), c);
        }
        default:
            throw FormatError("Format: \"" + std::string(format) + "\" is not a standard date format");
    }
}

}  // namespace Engine

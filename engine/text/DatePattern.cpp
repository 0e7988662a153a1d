/*
 * Holds the pattern language shared by the formatter and the parser: it splits a format into
 * tokens, maps standard letters to patterns, and looks up local time zone offsets. Adjoining
 * literal text is gathered into one token with Letter 0, while field letters keep their run length
 * in Count. Malformed formats throw FormatError, which DateParser catches and DateFormat lets
 * through.
 */
#include "engine/text/DatePattern.h"

#include <ctime>

#include "engine/text/FormatError.h"

namespace Engine {
namespace {

// In these fixed patterns the separators are quoted, so ':' stays a plain character and does not
// become a culture separator token.
constexpr std::string_view kRoundTrip = "yyyy'-'MM'-'dd'T'HH':'mm':'ss'.'fffffffK";
constexpr std::string_view kSortable = "yyyy'-'MM'-'dd'T'HH':'mm':'ss";
constexpr std::string_view kUniversalSortable = "yyyy'-'MM'-'dd HH':'mm':'ss'Z'";
constexpr std::string_view kRfc1123 = "ddd, dd MMM yyyy HH':'mm':'ss 'GMT'";

// Letters that form runs. K, ':' and '/' are left out because each occurrence is a token of its
// own.
constexpr std::string_view kRunLetters = "dMyhHmsfFtgz";

void AddLiteral(std::vector<DatePattern::Token>& out, std::string_view text) {
    // Merging also rejoins multi-byte characters, which Tokens hands over one byte at a time.
    // Empty quotes can still leave a token with an empty Literal, so users must allow for that.
    if (!out.empty() && out.back().Letter == 0)
        out.back().Literal += text;
    else
        out.push_back({0, 0, std::string(text)});
}

void Append(std::vector<DatePattern::Token>& out, const std::vector<DatePattern::Token>& more) {
    for (const auto& t : more)
        if (t.Letter == 0)
            AddLiteral(out, t.Literal);
        else
            out.push_back(t);
}

long OffsetSecondsAt(time_t t) {
    std::tm tm{};
    // A time the C library cannot convert counts as offset zero. The result is in seconds,
    // positive east of UTC.
    if (!localtime_r(&t, &tm)) return 0;
    return tm.tm_gmtoff;
}

std::string Joined(std::string_view a, std::string_view b) {
    std::string s(a);
    s.push_back(' ');
    s += b;
    return s;
}

}  // namespace

std::vector<DatePattern::Token> DatePattern::Tokens(std::string_view f) {
    std::vector<Token> out;
    size_t i = 0;
    while (i < f.size()) {
        const char ch = f[i];
        if (kRunLetters.find(ch) != std::string_view::npos) {
            size_t n = 1;
            while (i + n < f.size() && f[i + n] == ch) ++n;
            if ((ch == 'f' || ch == 'F') && n > kMaxFractionDigits)
                throw FormatError("Format: at most seven f or F in a date format");
            out.push_back({ch, n, {}});
            i += n;
            continue;
        }
        switch (ch) {
            case 'K':
            case ':':
            case '/':
                out.push_back({ch, 1, {}});
                ++i;
                break;
            case '\'':
            case '"': {
                std::string text;
                size_t j = i + 1;
                for (; j < f.size() && f[j] != ch; ++j) {
                    // A backslash takes the next character as it is, so a quote of the same kind
                    // can stand inside. The other kind of quote needs no escape.
                    if (f[j] == '\\' && j + 1 < f.size()) ++j;
                    text.push_back(f[j]);
                }
                if (j >= f.size())
                    throw FormatError("Format: unclosed quote in date format \"" + std::string(f) + "\"");
                AddLiteral(out, text);
                i = j + 1;
                break;
            }
            case '%':
                if (i + 1 >= f.size() || f[i + 1] == '%')
                    throw FormatError("Format: '%' must be followed by one format letter");
                // Just one character is tokenized, so "%d" is the custom one-letter d, and in
                // "%dd" the second d starts a new token. An opening quote or a backslash after '%'
                // throws from the inner call.
                Append(out, Tokens(f.substr(i + 1, 1)));
                i += 2;
                break;
            case '\\':
                if (i + 1 >= f.size()) throw FormatError("Format: date format ends in '\\'");
                AddLiteral(out, f.substr(i + 1, 1));
                i += 2;
                break;
            default:
                AddLiteral(out, f.substr(i, 1));
                ++i;
                break;
        }
    }
    return out;
}

// UsedCulture points at the caller's culture or at the invariant one, so the caller's must outlive
// the result.
std::optional<DatePattern::Standard> DatePattern::StandardFormat(char letter, const Culture& c) {
    const Culture* inv = &Culture::Invariant();
    switch (letter) {
        case 'd': return Standard{std::string(c.ShortDatePattern), &c};
        case 'D': return Standard{std::string(c.LongDatePattern), &c};
        case 'f': return Standard{Joined(c.LongDatePattern, c.ShortTimePattern), &c};
        case 'F': return Standard{Joined(c.LongDatePattern, c.LongTimePattern), &c};
        case 'g': return Standard{Joined(c.ShortDatePattern, c.ShortTimePattern), &c};
        case 'G': return Standard{Joined(c.ShortDatePattern, c.LongTimePattern), &c};
        case 'm':
        case 'M': return Standard{std::string(c.MonthDayPattern), &c};
        case 'y':
        case 'Y': return Standard{std::string(c.YearMonthPattern), &c};
        case 't': return Standard{std::string(c.ShortTimePattern), &c};
        case 'T': return Standard{std::string(c.LongTimePattern), &c};
        case 'o':
        case 'O': return Standard{std::string(kRoundTrip), inv};
        case 's': return Standard{std::string(kSortable), inv};
        case 'u': return Standard{std::string(kUniversalSortable), inv};
        case 'r':
        case 'R': return Standard{std::string(kRfc1123), inv};
        // U ends up here as well; DateFormat and DateParser ask for F in its place and handle UTC
        // themselves.
        default: return std::nullopt;
    }
}

int64_t DatePattern::LocalOffsetTicks(const DateTime& v) {
    if (v.Kind == DateTimeKind::Utc) return 0;
    // localtime_r need not reread TZ, so this picks up a change made while the program runs.
    tzset();
    const int64_t seconds = (v.Ticks - DateTime::UnixEpochTicks) / TimeSpan::TicksPerSecond;
    const auto local = static_cast<time_t>(seconds);
    // The value is local wall time: look the offset up again at the instant it names.
    const long guess = OffsetSecondsAt(local);
    // One lookup can be wrong near a clock change. Take a zone going from +1 to +2 at 01:00 UTC
    // and a wall time of 01:30, still before the change: read as UTC it gives +2, and the second
    // lookup, at 23:30 UTC the day before, gives the right +1.
    return static_cast<int64_t>(OffsetSecondsAt(local - guess)) * TimeSpan::TicksPerSecond;
}

int64_t DatePattern::LocalOffsetAtUtcTicks(int64_t utcTicks) {
    tzset();
    const auto t = static_cast<time_t>((utcTicks - DateTime::UnixEpochTicks) / TimeSpan::TicksPerSecond);
    // The input is already a UTC instant, so a single lookup is exact.
    return static_cast<int64_t>(OffsetSecondsAt(t)) * TimeSpan::TicksPerSecond;
}

}  // namespace Engine

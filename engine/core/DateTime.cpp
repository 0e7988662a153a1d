/*
 * Converts between a tick count, 100 ns units from the start of year 1, and calendar fields or ISO
 * text. FromParts adds up whole days and the time of day, and Civil undoes the date part for the
 * getters and ToIsoString. TryParseIso reads text into fields and leaves range checks to
 * FromParts.
 */
#include "engine/core/DateTime.h"

#include <cstdio>
#include <stdexcept>

namespace Engine {
namespace {

bool IsLeap(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }
int DaysInMonth(int y, int m) {
    static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return m == 2 && IsLeap(y) ? 29 : kDays[m - 1];
}
// Counts the days in the years before y, leap days included: 0 for year 1, 739,616 for 2026.
int64_t DaysBeforeYear(int y) {
    int64_t p = y - 1;
    return p * 365 + p / 4 - p / 100 + p / 400;
}
void Civil(int64_t ticks, int& year, int& month, int& day, int& dayOfYear) {
    int64_t days = ticks / TimeSpan::TicksPerDay;
    // No year is longer than 366 days, so this guess is never too late and the loop only has to
    // step forward. Day 739,616 starts at 2021 and climbs to 2026. Ticks must not be negative.
    int y = static_cast<int>(days / 366) + 1;
    while (DaysBeforeYear(y + 1) <= days) ++y;
    int64_t rem = days - DaysBeforeYear(y);
    dayOfYear = static_cast<int>(rem) + 1;
    // Takes off whole months until the rest fits: remainder 59 less 31 leaves 28, which is 29
    // February in a leap year and 1 March otherwise.
    int m = 1;
    while (rem >= DaysInMonth(y, m)) rem -= DaysInMonth(y, m++);
    year = y;
    month = m;
    day = static_cast<int>(rem) + 1;
}

}  // namespace

DateTime DateTime::FromParts(int year, int month, int day, int hour, int minute, int second, int ms,
                             DateTimeKind kind) {
    // The month is tested before DaysInMonth uses it as an index, and || stops there, so month 13
    // never reads past the table.
    if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1 || day > DaysInMonth(year, month) ||
        hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59 || ms < 0 || ms > 999)
        throw std::out_of_range("DateTime: field out of range");
    int64_t days = DaysBeforeYear(year);
    for (int m = 1; m < month; ++m) days += DaysInMonth(year, m);
    days += day - 1;
    int64_t t = days * TimeSpan::TicksPerDay + hour * TimeSpan::TicksPerHour + minute * TimeSpan::TicksPerMinute +
                second * TimeSpan::TicksPerSecond + ms * TimeSpan::TicksPerMillisecond;
    return {t, kind};
}

// The cast drops any part of a tick, rounding toward 1970.
DateTime DateTime::FromUnixSeconds(double seconds, DateTimeKind kind) {
    return {UnixEpochTicks + static_cast<int64_t>(seconds * TimeSpan::TicksPerSecond), kind};
}

int DateTime::Year() const { int y, m, d, doy; Civil(Ticks, y, m, d, doy); return y; }
int DateTime::Month() const { int y, m, d, doy; Civil(Ticks, y, m, d, doy); return m; }
int DateTime::Day() const { int y, m, d, doy; Civil(Ticks, y, m, d, doy); return d; }
int DateTime::DayOfYear() const { int y, m, d, doy; Civil(Ticks, y, m, d, doy); return doy; }

std::string DateTime::ToIsoString() const {
    int y, m, d, doy;
    Civil(Ticks, y, m, d, doy);
    char buf[48];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02dT%02d:%02d:%02d.%07lld%s", y, m, d, Hour(), Minute(), Second(),
                  static_cast<long long>(Ticks % TimeSpan::TicksPerSecond), Kind == DateTimeKind::Utc ? "Z" : "");
    return buf;
}

bool DateTime::TryParseIso(const std::string& text, DateTime& out) {
    int y, mo, d, h = 0, mi = 0, s = 0, n = 0;
    // %n stores how many characters were read and does not count in the result, so three means the
    // full date matched.
    if (std::sscanf(text.c_str(), "%4d-%2d-%2d%n", &y, &mo, &d, &n) != 3) return false;
    size_t pos = static_cast<size_t>(n);
    int64_t frac = 0;
    if (pos < text.size() && (text[pos] == 'T' || text[pos] == ' ')) {
        int n2 = 0;
        if (std::sscanf(text.c_str() + pos + 1, "%2d:%2d:%2d%n", &h, &mi, &s, &n2) != 3) return false;
        pos += 1 + static_cast<size_t>(n2);
        if (pos < text.size() && text[pos] == '.') {
            ++pos;
            int digits = 0;
            while (pos < text.size() && text[pos] >= '0' && text[pos] <= '9') {
                // The first seven digits make up the ticks and later ones are skipped; shorter
                // fractions are padded below, so ".5" becomes 5,000,000.
                if (digits < 7) { frac = frac * 10 + (text[pos] - '0'); ++digits; }
                ++pos;
            }
            while (digits++ < 7) frac *= 10;
        }
    }
    DateTimeKind kind = DateTimeKind::Unspecified;
    if (pos < text.size() && text[pos] == 'Z') { kind = DateTimeKind::Utc; ++pos; }
    // Anything left over fails the parse, including an offset such as "+02:00".
    if (pos != text.size()) return false;
    // Dates such as 30 February pass the scan and are caught here; out is assigned only on
    // success.
    try {
        out = FromParts(y, mo, d, h, mi, s, 0, kind).AddTicks(frac);
    } catch (const std::out_of_range&) {
        return false;
    }
    return true;
}

}  // namespace Engine

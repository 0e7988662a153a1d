/*
 * Spans and dates both store a signed count of 100 ns ticks, so arithmetic and comparison come
 * down to one int64_t. The floating-point factories funnel through TimeSpan::FromSeconds or
 * FromMilliseconds, and the DateTime Add methods turn their argument into a TimeSpan before
 * reaching AddTicks. Clock fields are read back by dividing down to a unit and taking the
 * remainder within the next larger one. Kind travels with a date as a label and does not alter its
 * ticks in the arithmetic here.
 */
#pragma once
// Calendar time in the .NET layout: 100 ns ticks since 0001-01-01T00:00:00, with a kind.
// Stored files and the binary serializer carry these ticks as they are.
#include <cstdint>
#include <string>

namespace Engine {

struct TimeSpan {
    static constexpr int64_t TicksPerMillisecond = 10'000;
    static constexpr int64_t TicksPerSecond = 10'000'000;
    static constexpr int64_t TicksPerMinute = TicksPerSecond * 60;
    static constexpr int64_t TicksPerHour = TicksPerMinute * 60;
    static constexpr int64_t TicksPerDay = TicksPerHour * 24;

    int64_t Ticks = 0;

    // The cast drops any fraction of a tick toward zero; 1.5 s gives 15,000,000 ticks. The product
    // must fit int64_t, since casting an out-of-range double is undefined.
    static TimeSpan FromSeconds(double s) { return {static_cast<int64_t>(s * TicksPerSecond)}; }
    static TimeSpan FromMilliseconds(double ms) { return {static_cast<int64_t>(ms * TicksPerMillisecond)}; }
    static TimeSpan FromMinutes(double m) { return FromSeconds(m * 60.0); }
    static TimeSpan FromHours(double h) { return FromSeconds(h * 3600.0); }
    static TimeSpan FromDays(double d) { return FromSeconds(d * 86400.0); }
    double TotalSeconds() const { return static_cast<double>(Ticks) / TicksPerSecond; }
    double TotalMilliseconds() const { return static_cast<double>(Ticks) / TicksPerMillisecond; }
    double TotalMinutes() const { return TotalSeconds() / 60.0; }
    double TotalHours() const { return TotalSeconds() / 3600.0; }
    double TotalDays() const { return TotalSeconds() / 86400.0; }
    // Whole days are not wrapped, while the fields below are remainders: FromHours(25) gives
    // Days() 1, Hours() 1 and TotalHours() 25. Division truncates toward zero, so a span of -1.5 s
    // gives Seconds() -1 and Milliseconds() -500.
    int Days() const { return static_cast<int>(Ticks / TicksPerDay); }
    int Hours() const { return static_cast<int>((Ticks / TicksPerHour) % 24); }
    int Minutes() const { return static_cast<int>((Ticks / TicksPerMinute) % 60); }
    int Seconds() const { return static_cast<int>((Ticks / TicksPerSecond) % 60); }
    int Milliseconds() const { return static_cast<int>((Ticks / TicksPerMillisecond) % 1000); }

    friend TimeSpan operator+(TimeSpan a, TimeSpan b) { return {a.Ticks + b.Ticks}; }
    friend TimeSpan operator-(TimeSpan a, TimeSpan b) { return {a.Ticks - b.Ticks}; }
    TimeSpan operator-() const { return {-Ticks}; }
    friend auto operator<=>(TimeSpan, TimeSpan) = default;
    friend bool operator==(TimeSpan, TimeSpan) = default;
};

enum class DateTimeKind { Unspecified = 0, Utc = 1, Local = 2 };

struct DateTime {
    static constexpr int64_t MaxTicks = 3'155'378'975'999'999'999LL;  // 9999-12-31T23:59:59.9999999
    // Ticks at 1970-01-01T00:00:00.
    static constexpr int64_t UnixEpochTicks = 621'355'968'000'000'000LL;

    int64_t Ticks = 0;
    DateTimeKind Kind = DateTimeKind::Unspecified;

    // Throws std::out_of_range for a date outside 0001-01-01 .. 9999-12-31 or a bad field.
    static DateTime FromParts(int year, int month, int day, int hour = 0, int minute = 0, int second = 0,
                              int millisecond = 0, DateTimeKind kind = DateTimeKind::Unspecified);
    static DateTime FromUnixSeconds(double seconds, DateTimeKind kind = DateTimeKind::Utc);
    static constexpr DateTime MinValue() { return {0, DateTimeKind::Unspecified}; }
    static constexpr DateTime MaxValue() { return {MaxTicks, DateTimeKind::Unspecified}; }

    int Year() const;
    int Month() const;
    int Day() const;
    int Hour() const { return static_cast<int>((Ticks / TimeSpan::TicksPerHour) % 24); }
    int Minute() const { return static_cast<int>((Ticks / TimeSpan::TicksPerMinute) % 60); }
    int Second() const { return static_cast<int>((Ticks / TimeSpan::TicksPerSecond) % 60); }
    int Millisecond() const { return static_cast<int>((Ticks / TimeSpan::TicksPerMillisecond) % 1000); }
    // Tick 0 falls on a Monday, hence the + 1: day 0 gives 1, and day 6 gives 7 % 7 = 0.
    int DayOfWeek() const { return static_cast<int>((Ticks / TimeSpan::TicksPerDay + 1) % 7); }  // 0 = Sunday
    int DayOfYear() const;
    DateTime Date() const { return {Ticks - Ticks % TimeSpan::TicksPerDay, Kind}; }
    TimeSpan TimeOfDay() const { return {Ticks % TimeSpan::TicksPerDay}; }
    // A double holds whole numbers exactly up to 2^53, so for dates more than about 28 years from
    // 1970 the tick difference may be rounded before the division. Dates before 1970 come out
    // negative.
    double ToUnixSeconds() const { return static_cast<double>(Ticks - UnixEpochTicks) / TimeSpan::TicksPerSecond; }

    // The other Add methods and both TimeSpan operators end here. The sum is not checked against 0
    // .. MaxTicks, so a caller near either end must keep it in range.
    DateTime AddTicks(int64_t t) const { return {Ticks + t, Kind}; }
    DateTime Add(TimeSpan s) const { return AddTicks(s.Ticks); }
    DateTime AddSeconds(double s) const { return Add(TimeSpan::FromSeconds(s)); }
    DateTime AddMinutes(double m) const { return Add(TimeSpan::FromMinutes(m)); }
    DateTime AddHours(double h) const { return Add(TimeSpan::FromHours(h)); }
    DateTime AddDays(double d) const { return Add(TimeSpan::FromDays(d)); }

    // ISO 8601 round-trip text ("2026-12-26T03:54:03.0000000Z" for UTC) and its parser.
    std::string ToIsoString() const;
    static bool TryParseIso(const std::string& text, DateTime& out);

    // Kinds are ignored: a Local and a Utc value are subtracted as they stand, with no time zone
    // shift.
    friend TimeSpan operator-(DateTime a, DateTime b) { return {a.Ticks - b.Ticks}; }
    friend DateTime operator+(DateTime a, TimeSpan b) { return a.Add(b); }
    friend DateTime operator-(DateTime a, TimeSpan b) { return a.AddTicks(-b.Ticks); }
    // Like .NET, comparison looks at ticks only.
    friend bool operator==(DateTime a, DateTime b) { return a.Ticks == b.Ticks; }
    friend auto operator<=>(DateTime a, DateTime b) { return a.Ticks <=> b.Ticks; }
};

}  // namespace Engine

#pragma once
// Date-times from text: the reverse of DateFormat. Nothing here throws; text that cannot be
// read, a malformed format and a date outside 0001-01-01 .. 9999-12-31 all answer none.
//
//     auto start = DateParser::Parse(stored, Culture::Get("de-DE"));  // "26.12.2026 15:04:05"
//     if (!start) ... the stored date is unreadable ...
//
// Reading a pattern:
//   - numbers are ASCII digits; a one-letter field (d M h H m s y) takes one or two digits, a
//     two-letter one exactly two; yyy+ takes as many digits as it has letters (at least four for
//     yyy); a two-digit year is 1950..2049; f..fffffff takes exactly its count of digits,
//     F..FFFFFFF up to its count, and a '.' before an F run may be missing, as the formatter drops
//     it before an empty fraction;
//   - names (months, days, AM/PM, era) match ignoring case, the longest name first;
//   - a space in the pattern matches one or more white spaces of the text (plain, no-break or
//     narrow no-break), since devices write the one before AM/PM either way;
//   - a day name must agree with the date; tt needs a designator that tells AM from PM;
//   - a date without year, month or day takes 0001, January or the 1st for what it lacks.
// Kinds: an offset (z, K, ISO "+03:00") gives a Local value converted to the local time zone
// (the C library's TZ); "Z", and the u, R and U forms, give Utc; anything else Unspecified.
#include <optional>
#include <string_view>

#include "engine/core/DateTime.h"
#include "engine/text/Culture.h"

namespace Engine {

class DateParser {
public:
    DateParser() = delete;

    // Text written by DateFormat::Format(value, format, culture), with a standard letter or a
    // custom format; the empty format is G.
    static std::optional<DateTime> ParseExact(std::string_view text, std::string_view format,
                                              const Culture& culture = Culture::Invariant());

    // ISO 8601 in its extended forms: "2026-12-26", then optionally 'T' or a space and
    // "hh:mm", ":ss" and a fraction of any length after '.' or ',' (seven digits kept), then
    // optionally "Z" or an offset "+hh:mm", "+hhmm" or "+hh". So the round-trip "o" form, "s"
    // and "u" all read.
    static std::optional<DateTime> ParseIso(std::string_view text);

    // A date-time as a device writes it by default: leading and trailing white space ignored,
    // then ISO 8601, else the culture's G form, else its g form (no seconds), else its d form
    // (midnight).
    static std::optional<DateTime> Parse(std::string_view text, const Culture& culture = Culture::Invariant());
};

}  // namespace Engine

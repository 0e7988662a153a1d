#pragma once
// Date-times to text the way .NET's DateTime.ToString(format, culture) writes them.
//
// Standard formats (one letter), patterns from the culture:
//   d short date   D long date   f long date + short time   F long date + long time
//   g short date + short time    G short date + long time (also the empty format)
//   t short time   T long time   M/m month and day   Y/y year and month
//   O/o round trip "2026-12-26T03:54:03.0000000Z"   s sortable "2026-12-26T03:54:03"
//   u "2026-12-26 03:54:03Z" (the value as it is, not converted)
//   R/r "Sat, 26 Dec 2026 03:54:03 GMT"   U universal full (F of the value in UTC)
// O, s, u and R always use the invariant culture.
//
// Custom formats: d dd ddd dddd, M MM MMM MMMM, y yy yyy yyyy (and more y for more digits),
// h hh (12-hour), H HH, m mm, s ss, f..fffffff (fraction, cut), F..FFFFFFF (fraction without
// trailing zeros; a '.' before an empty one is dropped), t tt (AM/PM designator), g (era),
// z zz zzz (UTC offset), K (Z for UTC, +hh:mm for local, nothing when unspecified),
// ':' and '/' (the culture's separators), 'quoted' "quoted" \c, and %c to use a single letter
// as a custom format. Other characters are copied.
//
// Local offsets (K, z, U on a non-UTC value) come from the C library's time zone (TZ); a UTC
// value has offset zero.
#include <string>
#include <string_view>

#include "engine/core/DateTime.h"
#include "engine/text/Culture.h"

namespace Engine {

class DateFormat {
public:
    // Throws FormatError for an unknown standard letter, an unclosed quote, a trailing '\' or
    // '%', more than seven f/F, or a value outside 0001-01-01 .. 9999-12-31.
    static std::string Format(const DateTime& value, std::string_view format,
                              const Culture& culture = Culture::Invariant());
};

}  // namespace Engine

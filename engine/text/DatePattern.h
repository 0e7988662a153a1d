#pragma once
// What date formatting and date parsing share: a custom format split into its pieces, the
// patterns behind the standard one-letter formats, and the local time zone's offset.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/DateTime.h"
#include "engine/text/Culture.h"

namespace Engine {

class DatePattern {
public:
    DatePattern() = delete;

    static constexpr int kMaxFractionDigits = 7;

    // One piece of a custom format: a run of one pattern letter (d M y h H m s f F t g z K; Count
    // letters long, except K which is always one), ':' or '/' (the culture's separators, Count 1),
    // or literal text (Letter 0: quoted text, \c and every other character).
    struct Token {
        char Letter = 0;
        size_t Count = 0;
        std::string Literal;
    };
    // Throws FormatError for an unclosed quote, a trailing '\' or '%', "%%", or more than seven
    // f or F in a run.
    static std::vector<Token> Tokens(std::string_view format);

    // The custom format behind a standard one-letter format, and the culture it is read with
    // (O, s, u and R use the invariant culture). None for any other letter and for U, which is
    // F of the value in UTC.
    struct Standard {
        std::string Format;
        const Culture* UsedCulture = nullptr;
    };
    static std::optional<Standard> StandardFormat(char letter, const Culture& culture);

    // The local time zone's offset (from the C library's TZ) at the local wall time of a value;
    // zero for a UTC value.
    static int64_t LocalOffsetTicks(const DateTime& value);
    // The local offset at an instant given in UTC ticks.
    static int64_t LocalOffsetAtUtcTicks(int64_t utcTicks);
};

}  // namespace Engine

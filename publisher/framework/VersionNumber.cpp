/*
 * Parses and orders dotted versions, reading one part per turn of the loop and comparing through
 * Part().
 */
#include "publisher/framework/VersionNumber.h"

#include <cstdint>
#include <limits>

namespace OrvendellGames::GameUtilities {

std::optional<VersionNumber> VersionNumber::TryParse(std::string_view text) {
    VersionNumber v;
    size_t i = 0;
    while (true) {
        // Reached with four parts only after another dot, so "1.2.3.4.5" is refused here.
        if (v._count == 4) return std::nullopt;
        if (i >= text.size() || text[i] < '0' || text[i] > '9') return std::nullopt;
        int64_t part = 0;
        while (i < text.size() && text[i] >= '0' && text[i] <= '9') {
            part = part * 10 + (text[i] - '0');
            // Tested after each digit, so the 64-bit sum cannot overflow.
            if (part > std::numeric_limits<int32_t>::max()) return std::nullopt;
            ++i;
        }
        v._parts[static_cast<size_t>(v._count++)] = static_cast<int>(part);
        if (i == text.size()) break;
        if (text[i] != '.') return std::nullopt;
        ++i;
    }
    if (v._count < 2) return std::nullopt;
    return v;
}

std::strong_ordering operator<=>(const VersionNumber& a, const VersionNumber& b) {
    // For 1.2 against 1.2.0, index 2 compares -1 with 0, giving less.
    for (int i = 0; i < 4; ++i)
        if (auto c = a.Part(i) <=> b.Part(i); c != 0) return c;
    return std::strong_ordering::equal;
}

}  // namespace OrvendellGames::GameUtilities

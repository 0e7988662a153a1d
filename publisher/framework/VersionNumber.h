#pragma once
// A version of two to four dot-separated non-negative integers ("1.2", "1.2.0.7"), compared part
// by part from the left; a missing part is lower than any present one (1.2 < 1.2.0).
#include <array>
#include <compare>
#include <optional>
#include <string_view>

namespace OrvendellGames::GameUtilities {

class VersionNumber {
public:
    // nullopt for anything else: other characters, empty parts, signs, or a part over INT32_MAX.
    static std::optional<VersionNumber> TryParse(std::string_view text);

    int Count() const { return _count; }
    // -1 for a part the version does not have (any index outside 0..Count()-1).
    int Part(int index) const { return index >= 0 && index < _count ? _parts[static_cast<size_t>(index)] : -1; }

    friend std::strong_ordering operator<=>(const VersionNumber& a, const VersionNumber& b);
    friend bool operator==(const VersionNumber& a, const VersionNumber& b) { return (a <=> b) == 0; }

private:
    std::array<int, 4> _parts{};
    int _count = 0;
};

}  // namespace OrvendellGames::GameUtilities

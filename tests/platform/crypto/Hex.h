/*
 * Converts hex text to bytes and back and builds counting byte patterns, so that tests can write
 * keys and digests as text.
 */
#pragma once
// Hex text to bytes and back, for known-answer tables.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace CryptoTest {

inline std::vector<uint8_t> FromHex(std::string_view hex) {
    std::vector<uint8_t> out;
    // Setting bit 0x20 folds capitals to lowercase: 'B' becomes 'b', which gives 11. The input
    // must be hex digits.
    auto nibble = [](char c) { return c <= '9' ? c - '0' : (c | 0x20) - 'a' + 10; };
    for (size_t i = 0; i + 1 < hex.size(); i += 2)
        out.push_back(static_cast<uint8_t>(nibble(hex[i]) << 4 | nibble(hex[i + 1])));
    return out;
}

inline std::string ToHex(const std::vector<uint8_t>& bytes) {
    static const char* digits = "0123456789abcdef";
    std::string out;
    for (uint8_t b : bytes) {
        out += digits[b >> 4];
        out += digits[b & 15];
    }
    return out;
}

inline std::vector<uint8_t> Sequence(size_t n) {
    std::vector<uint8_t> out(n);
    // Values wrap after 255.
    for (size_t i = 0; i < n; ++i) out[i] = static_cast<uint8_t>(i);
    return out;
}

}  // namespace CryptoTest

/*
 * Maps characters to 6-bit values and back through two tables, the reverse one computed at compile
 * time from the alphabet. Unpack decodes groups of four digits first, then the one to three left
 * over, and stops at the first character outside the alphabet.
 */
#include "platform/tcf/Base64Url.h"

#include <array>

namespace Platform::Tcf {

namespace {

constexpr char Alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";

// Has an entry for each unsigned char value, so lookups cast first: a plain char may be negative.
constexpr std::array<int8_t, 256> Values = [] {
    std::array<int8_t, 256> values{};
    values.fill(Base64Url::Invalid);
    for (int i = 0; i < 64; ++i) values[static_cast<unsigned char>(Alphabet[i])] = static_cast<int8_t>(i);
    return values;
}();

}  // namespace

size_t Base64Url::Unpack(std::string_view digits, std::vector<uint8_t>& bytes, size_t padding) {
    bytes.assign((digits.size() * 6 + 7) / 8 + padding, 0);
    uint8_t* out = bytes.data();
    const auto value = [&](size_t i) {
        return static_cast<int32_t>(Values[static_cast<unsigned char>(digits[i])]);
    };
    size_t i = 0;
    // Four digits make three bytes; an invalid digit anywhere in the group makes it negative.
    for (; i + 4 <= digits.size(); i += 4, out += 3) {
        const int32_t group =
            value(i) * (1 << 18) | value(i + 1) * (1 << 12) | value(i + 2) * (1 << 6) | value(i + 3);
        // Valid digits fill at most 24 bits, so the group stays non-negative; an Invalid of -1
        // keeps the sign bit set through the multiplication and the OR.
        if (group < 0) {
            while (value(i) >= 0) ++i;
            return i;
        }
        out[0] = static_cast<uint8_t>(group >> 16);
        out[1] = static_cast<uint8_t>(group >> 8);
        out[2] = static_cast<uint8_t>(group);
    }
    uint32_t tail = 0;
    const size_t tailBits = (digits.size() - i) * 6;
    for (; i < digits.size(); ++i) {
        if (value(i) < 0) return i;
        tail = (tail << 6) | static_cast<uint32_t>(value(i));
    }
    // Left-aligns the leftover bits in 24: two digits give 12 bits, shifted by 12, and fill two
    // bytes, the second ending in four zero bits.
    tail <<= 24 - tailBits;
    for (size_t k = 0; k < (tailBits + 7) / 8; ++k) out[k] = static_cast<uint8_t>(tail >> (16 - 8 * k));
    return std::string_view::npos;
}

int Base64Url::Value(char c) {
    return Values[static_cast<unsigned char>(c)];
}

char Base64Url::Digit(unsigned value) {
    return Alphabet[value & 63];
}

}  // namespace Platform::Tcf

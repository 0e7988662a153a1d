#pragma once
// The URL-safe Base64 alphabet as 6-bit digits, for reading and writing bit streams a
// character at a time (TC strings are not padded to whole bytes).
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace Platform::Tcf {

class Base64Url {
public:
    static constexpr int Invalid = -1;
    // The digit's value 0..63, or Invalid.
    static int Value(char c);
    // The digit of value & 63.
    static char Digit(unsigned value);
    // The digits' bits packed big-endian into bytes, followed by `padding` zero bytes; the
    // position of the first character that is no digit (bytes then unspecified), or npos.
    static size_t Unpack(std::string_view digits, std::vector<uint8_t>& bytes, size_t padding);
};

}  // namespace Platform::Tcf

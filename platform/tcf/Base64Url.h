#pragma once
// The URL-safe Base64 alphabet as 6-bit digits, for reading and writing bit streams a
// character at a time (TC strings are not padded to whole bytes).
#include <cstdint>

namespace Platform::Tcf {

class Base64Url {
public:
    static constexpr int Invalid = -1;
    // The digit's value 0..63, or Invalid.
    static int Value(char c);
    // The digit of value & 63.
    static char Digit(unsigned value);
};

}  // namespace Platform::Tcf

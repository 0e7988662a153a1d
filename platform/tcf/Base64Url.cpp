#include "platform/tcf/Base64Url.h"

#include <array>

namespace Platform::Tcf {

namespace {

constexpr char Alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";

constexpr std::array<int8_t, 256> Values = [] {
    std::array<int8_t, 256> values{};
    values.fill(Base64Url::Invalid);
    for (int i = 0; i < 64; ++i) values[static_cast<unsigned char>(Alphabet[i])] = static_cast<int8_t>(i);
    return values;
}();

}  // namespace

int Base64Url::Value(char c) {
    return Values[static_cast<unsigned char>(c)];
}

char Base64Url::Digit(unsigned value) {
    return Alphabet[value & 63];
}

}  // namespace Platform::Tcf

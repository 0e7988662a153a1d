/*
 * Collects bits into 6-bit digits and spells them as Base64 on a copy, so writing can go on after
 * a string was taken.
 */
#include "platform/tcf/BitWriter.h"

#include <algorithm>

#include "platform/tcf/Base64Url.h"

namespace Platform::Tcf {

void BitWriter::Write(uint64_t value, int width) {
    for (int bit = width - 1; bit >= 0; --bit) {
        if (_bitCount % 6 == 0) _digits.push_back('\0');
        if ((value >> bit) & 1u)
            _digits.back() = static_cast<char>(_digits.back() | (1 << (5 - _bitCount % 6)));
        ++_bitCount;
    }
}

std::string BitWriter::ToBase64Url() const {
    return ToBase64Url(_bitCount);
}

std::string BitWriter::ToBase64Url(size_t bitCount) const {
    bitCount = std::min(bitCount, _bitCount);
    std::string text(_digits, 0, (bitCount + 5) / 6);
    // Clears the bits past the cut: for bitCount 8 the second digit keeps its top two. An empty
    // text skips this, having no back().
    if (bitCount % 6 != 0) text.back() = static_cast<char>(text.back() & (0x3f << (6 - bitCount % 6)));
    for (char& c : text) c = Base64Url::Digit(static_cast<unsigned char>(c));
    return text;
}

}  // namespace Platform::Tcf

#pragma once
// Builds a big-endian bit stream and spells it in URL-safe Base64 without padding, the last
// digit filled with zero bits.
#include <cstdint>
#include <string>

namespace Platform::Tcf {

class BitWriter {
public:
    // The low `width` bits of value, most significant first; width 0..64.
    void Write(uint64_t value, int width);
    size_t BitCount() const { return _bitCount; }
    std::string ToBase64Url() const;
    // Only the first bitCount bits (at most BitCount()).
    std::string ToBase64Url(size_t bitCount) const;

private:
    std::string _digits;  // one 6-bit value per character, the last one partly filled
    size_t _bitCount = 0;
};

}  // namespace Platform::Tcf

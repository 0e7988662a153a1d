#pragma once
// Assembles streams byte by byte from the published record layouts, so that tests compare
// the writer against bytes it did not produce and feed the reader input no writer makes.
#include <cstdint>
#include <string_view>
#include <vector>

namespace NrbfTest {

struct StreamBuilder {
    std::vector<uint8_t> Bytes;

    StreamBuilder& U8(uint8_t b) {
        Bytes.push_back(b);
        return *this;
    }
    StreamBuilder& I32(int32_t v) {
        for (int i = 0; i < 4; ++i)
            Bytes.push_back(static_cast<uint8_t>(static_cast<uint32_t>(v) >> (8 * i)));
        return *this;
    }
    StreamBuilder& I64(uint64_t v) {
        for (int i = 0; i < 8; ++i) Bytes.push_back(static_cast<uint8_t>(v >> (8 * i)));
        return *this;
    }
    // LengthPrefixedString: UTF-8 byte count in 7-bit groups, then the bytes.
    StreamBuilder& Str(std::string_view s) {
        size_t n = s.size();
        do {
            Bytes.push_back(static_cast<uint8_t>((n & 0x7f) | (n >= 0x80 ? 0x80 : 0)));
            n >>= 7;
        } while (n != 0);
        Bytes.insert(Bytes.end(), s.begin(), s.end());
        return *this;
    }
    // SerializationHeaderRecord: root id, header id -1, version 1.0.
    StreamBuilder& Header(int32_t rootId = 1) { return U8(0).I32(rootId).I32(-1).I32(1).I32(0); }
    StreamBuilder& End() { return U8(11); }
};

}  // namespace NrbfTest

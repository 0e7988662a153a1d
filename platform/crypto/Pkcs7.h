#pragma once
// PKCS #7 padding to a block size of 1..255 bytes.
#include <cstddef>
#include <span>

#include "platform/crypto/Bytes.h"

namespace Platform::Crypto {

class Pkcs7 {
public:
    // The data followed by 1..blockSize bytes, each holding the pad length.
    static Bytes Pad(std::span<const uint8_t> data, size_t blockSize);
    // Length of the data without its padding. Throws CryptoError when the data is empty, not a
    // whole number of blocks, or the pad is not 1..blockSize equal bytes.
    static size_t UnpaddedLength(std::span<const uint8_t> padded, size_t blockSize);
};

}  // namespace Platform::Crypto

#pragma once
// Cryptographically strong random bytes from OpenSSL's generator; a failure throws CryptoError.
#include <span>

#include "platform/crypto/Bytes.h"

namespace Platform::Crypto {

class SecureRandom {
public:
    static Bytes Generate(size_t count);
    static void Fill(std::span<uint8_t> out);
};

}  // namespace Platform::Crypto

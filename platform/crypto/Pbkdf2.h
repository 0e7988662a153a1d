#pragma once
// PBKDF2 (RFC 2898) with HMAC-SHA1, through OpenSSL.
#include <cstdint>
#include <span>
#include <string_view>

#include "platform/crypto/Bytes.h"

namespace Platform::Crypto {

class Pbkdf2 {
public:
    // length bytes of key from the password bytes and salt. iterations must be 1..INT_MAX and
    // password, salt and length at most INT_MAX bytes; otherwise CryptoError. length 0 gives no bytes.
    static Bytes HmacSha1(std::span<const uint8_t> password, std::span<const uint8_t> salt,
                          uint32_t iterations, size_t length);
    // The same with a text password taken as its UTF-8 bytes.
    static Bytes HmacSha1(std::string_view password, std::span<const uint8_t> salt, uint32_t iterations,
                          size_t length) {
        return HmacSha1(AsBytes(password), salt, iterations, length);
    }
};

}  // namespace Platform::Crypto

#pragma once
// Message digests and HMAC through OpenSSL. Failures inside OpenSSL throw CryptoError.
#include <span>

#include "platform/crypto/Bytes.h"

namespace Platform::Crypto {

class Hash {
public:
    static constexpr size_t Sha1Size = 20;
    static constexpr size_t Md5Size = 16;

    static Bytes Sha1(std::span<const uint8_t> data);
    static Bytes Md5(std::span<const uint8_t> data);
    static Bytes HmacSha1(std::span<const uint8_t> key, std::span<const uint8_t> data);
};

}  // namespace Platform::Crypto

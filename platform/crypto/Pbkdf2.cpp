/*
 * Derives key bytes from a password and salt in one OpenSSL call, after checking that each size
 * and the iteration count fit the int parameters it takes.
 */
#include "platform/crypto/Pbkdf2.h"

#include <openssl/evp.h>

#include <climits>

#include "platform/crypto/CryptoError.h"

namespace Platform::Crypto {

Bytes Pbkdf2::HmacSha1(std::span<const uint8_t> password, std::span<const uint8_t> salt, uint32_t iterations,
                       size_t length) {
    if (iterations == 0 || iterations > INT_MAX) throw CryptoError("PBKDF2: iterations must be 1..INT_MAX");
    if (password.size() > INT_MAX || salt.size() > INT_MAX || length > INT_MAX)
        throw CryptoError("PBKDF2: input or output too long");
    Bytes out(length);
    // Comes after the checks, so bad arguments throw even when no bytes are wanted.
    if (length == 0) return out;
    // An empty span may hold a null pointer; this gives OpenSSL a real address to go with the zero
    // length.
    static const uint8_t empty = 0;
    const char* pass = reinterpret_cast<const char*>(password.empty() ? &empty : password.data());
    if (PKCS5_PBKDF2_HMAC_SHA1(pass, static_cast<int>(password.size()), salt.empty() ? &empty : salt.data(),
                               static_cast<int>(salt.size()), static_cast<int>(iterations),
                               static_cast<int>(length), out.data()) != 1)
        throw CryptoError("PBKDF2-HMAC-SHA1 failed");
    return out;
}

}  // namespace Platform::Crypto

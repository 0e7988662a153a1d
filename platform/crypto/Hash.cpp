/*
 * Computes SHA-1, MD5 and HMAC-SHA1 in one call each, with no state kept between calls, and
 * returns a digest only when OpenSSL reports success and the expected length.
 */
#include "platform/crypto/Hash.h"

#include <openssl/evp.h>
#include <openssl/hmac.h>

#include <climits>

#include "platform/crypto/CryptoError.h"

namespace Platform::Crypto {

namespace {
// The buffer is sized from the algorithm itself, so the same helper serves 20-byte and 16-byte
// digests; name only goes into the error text.
Bytes Digest(const EVP_MD* md, std::span<const uint8_t> data, const char* name) {
    Bytes out(static_cast<size_t>(EVP_MD_get_size(md)));
    unsigned int length = 0;
    if (EVP_Digest(data.data(), data.size(), out.data(), &length, md, nullptr) != 1 || length != out.size())
        throw CryptoError(std::string(name) + " failed");
    return out;
}
}  // namespace

Bytes Hash::Sha1(std::span<const uint8_t> data) {
    return Digest(EVP_sha1(), data, "SHA-1");
}

Bytes Hash::Md5(std::span<const uint8_t> data) {
    return Digest(EVP_md5(), data, "MD5");
}

Bytes Hash::HmacSha1(std::span<const uint8_t> key, std::span<const uint8_t> data) {
    // HMAC takes the key length as int, so a longer key would be cut by the cast below.
    if (key.size() > INT_MAX) throw CryptoError("HMAC key too long");
    Bytes out(Sha1Size);
    unsigned int length = 0;
    static const uint8_t empty = 0;  // OpenSSL wants a non-null key pointer even for an empty key
    if (HMAC(EVP_sha1(), key.empty() ? &empty : key.data(), static_cast<int>(key.size()), data.data(),
             data.size(), out.data(), &length) == nullptr ||
        length != Sha1Size)
        throw CryptoError("HMAC-SHA1 failed");
    return out;
}

}  // namespace Platform::Crypto

/*
 * Fills buffers from RAND_bytes, which takes its length as an int, so a larger request is split
 * into chunks of at most INT_MAX bytes; an empty span makes no call at all.
 */
#include "platform/crypto/SecureRandom.h"

#include <openssl/rand.h>

#include <algorithm>
#include <climits>

#include "platform/crypto/CryptoError.h"

namespace Platform::Crypto {

void SecureRandom::Fill(std::span<uint8_t> out) {
    while (!out.empty()) {
        const size_t chunk = std::min<size_t>(out.size(), INT_MAX);
        if (RAND_bytes(out.data(), static_cast<int>(chunk)) != 1)
            throw CryptoError("the strong random source failed");
        out = out.subspan(chunk);
    }
}

Bytes SecureRandom::Generate(size_t count) {
    Bytes out(count);
    Fill(out);
    return out;
}

}  // namespace Platform::Crypto

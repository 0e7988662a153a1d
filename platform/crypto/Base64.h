#pragma once
// Base64 (RFC 4648): the standard alphabet with '=' padding, and the URL-safe alphabet without
// padding. Decoding is strict: no whitespace, no foreign characters, padding only where it
// belongs; anything else throws CryptoError.
#include <string>
#include <string_view>

#include "platform/crypto/Bytes.h"

namespace Platform::Crypto {

class Base64 {
public:
    static std::string Encode(std::span<const uint8_t> data);
    static Bytes Decode(std::string_view text);
    static std::string EncodeUrl(std::span<const uint8_t> data);
    static Bytes DecodeUrl(std::string_view text);
};

}  // namespace Platform::Crypto

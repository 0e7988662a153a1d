#pragma once
// The cipher layer of the stores: salt (32) | IV (32) | Rijndael-256-CBC ciphertext with PKCS #7
// padding, the key derived by PBKDF2-HMAC-SHA1 (1000 iterations) from the pass phrase and salt.
// Salt, IV and key are local to each call, so calls may run on any thread.
#include <cstddef>
#include <span>
#include <string_view>

#include "platform/crypto/Bytes.h"

namespace OrvendellGames::HollinModule {

using Platform::Crypto::Bytes;

class Encryptor {
public:
    static constexpr size_t SaltSize = 32;
    static constexpr size_t IvSize = 32;
    static constexpr size_t BlockSize = 32;
    static constexpr size_t KeySize = 32;
    static constexpr size_t HeaderSize = SaltSize + IvSize;
    static constexpr unsigned Iterations = 1000;

    // 32 bytes from the strong random source.
    static Bytes Generate256BitsOfRandomEntropy();
    static Bytes DeriveKey(std::string_view passPhrase, std::span<const uint8_t> salt);

    // A fresh salt and IV for every call. Throws CryptoError on failure.
    static Bytes Encrypt(std::span<const uint8_t> plaintext, std::string_view passPhrase);
    // With the given salt and IV (known-answer checks).
    static Bytes Encrypt(std::span<const uint8_t> plaintext, std::string_view passPhrase,
                         std::span<const uint8_t> salt, std::span<const uint8_t> iv);
    // The plaintext without its padding. Throws CryptoError for a record under 64 bytes, a
    // ciphertext that is not a non-zero whole number of blocks, or bad padding (the pad value
    // must be 1..32 and every pad byte equal to it).
    static Bytes Decrypt(std::span<const uint8_t> stored, std::string_view passPhrase);
};

}  // namespace OrvendellGames::HollinModule

#pragma once
// Rijndael block cipher with 128-, 192- or 256-bit blocks and keys (AES is the 128-bit block
// case), in CBC mode with or without PKCS #7 padding. 128- and 256-bit blocks run on the
// processor's AES instructions where it has them; otherwise, and for 192-bit blocks, rounds
// are table-driven (T-tables).
// Every failure (bad key, block, IV or data size, bad padding) throws CryptoError.
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

#include "platform/crypto/Bytes.h"

namespace Platform::Crypto {

class Rijndael {
public:
    // Portable keeps to the tables, to check one code path against the other.
    enum class Implementation { Fastest, Portable };

    // key: 16, 24 or 32 bytes; blockSize: 16, 24 or 32 bytes.
    explicit Rijndael(std::span<const uint8_t> key, size_t blockSize = 32,
                      Implementation implementation = Implementation::Fastest);

    size_t BlockSize() const { return static_cast<size_t>(_nb) * 4; }
    size_t KeySize() const { return _keySize; }
    int Rounds() const { return _rounds; }
    bool UsesAesInstructions() const { return _aesInstructions; }

    // One block each way; in and out are BlockSize() bytes and may be the same buffer.
    void EncryptBlock(std::span<const uint8_t> in, std::span<uint8_t> out) const;
    void DecryptBlock(std::span<const uint8_t> in, std::span<uint8_t> out) const;

    // CBC with PKCS #7 padding to the block size; the IV is BlockSize() bytes. Decryption
    // rejects a ciphertext that is empty, not a whole number of blocks, or badly padded.
    Bytes EncryptCbc(std::span<const uint8_t> plaintext, std::span<const uint8_t> iv) const;
    Bytes DecryptCbc(std::span<const uint8_t> ciphertext, std::span<const uint8_t> iv) const;

    // CBC over raw blocks, no padding added or removed: the input must be a non-zero whole
    // number of blocks both ways.
    Bytes EncryptCbcRaw(std::span<const uint8_t> plaintext, std::span<const uint8_t> iv) const;
    Bytes DecryptCbcRaw(std::span<const uint8_t> ciphertext, std::span<const uint8_t> iv) const;

private:
    using BlockFunction = void (*)(const uint32_t* roundKeys, int rounds, const uint8_t* in, uint8_t* out);
    using CbcFunction = void (*)(const uint32_t* roundKeys, int rounds, const uint8_t* in, uint8_t* out,
                                 size_t blocks, const uint8_t* iv);
    static constexpr size_t MaxRoundKeyWords = 8 * 15;

    void CheckCbcInput(std::span<const uint8_t> data, std::span<const uint8_t> iv) const;
    void CbcEncryptInto(std::span<const uint8_t> in, std::span<const uint8_t> iv, uint8_t* out) const;

    int _nb = 8;
    int _rounds = 14;
    size_t _keySize = 32;
    BlockFunction _encrypt = nullptr;
    BlockFunction _decrypt = nullptr;
    CbcFunction _decryptCbc = nullptr;  // a whole CBC decryption, where faster than block by block
    bool _aesInstructions = false;
    std::array<uint32_t, MaxRoundKeyWords> _encryptKeys{};
    std::array<uint32_t, MaxRoundKeyWords> _decryptKeys{};
};

}  // namespace Platform::Crypto

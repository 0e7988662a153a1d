/*
 * Turns a plaintext and a pass phrase into one self-contained record and back. Encrypt derives the
 * key from phrase and salt, pads, encrypts, and puts salt and IV unencrypted in front of the
 * ciphertext. Decrypt cuts the record at the same offsets and derives the same key from the stored
 * salt, so the phrase is all a caller has to keep.
 */
#include "publisher/framework/Encryptor.h"

#include "platform/crypto/CryptoError.h"
#include "platform/crypto/Pbkdf2.h"
#include "platform/crypto/Pkcs7.h"
#include "platform/crypto/Rijndael.h"
#include "platform/crypto/SecureRandom.h"

namespace OrvendellGames::HollinModule {

using namespace Platform::Crypto;

Bytes Encryptor::Generate256BitsOfRandomEntropy() { return SecureRandom::Generate(32); }

Bytes Encryptor::DeriveKey(std::string_view passPhrase, std::span<const uint8_t> salt) {
    return Pbkdf2::HmacSha1(passPhrase, salt, Iterations, KeySize);
}

Bytes Encryptor::Encrypt(std::span<const uint8_t> plaintext, std::string_view passPhrase) {
    const Bytes salt = Generate256BitsOfRandomEntropy();
    const Bytes iv = Generate256BitsOfRandomEntropy();
    return Encrypt(plaintext, passPhrase, salt, iv);
}

Bytes Encryptor::Encrypt(std::span<const uint8_t> plaintext, std::string_view passPhrase,
                         std::span<const uint8_t> salt, std::span<const uint8_t> iv) {
    if (salt.size() != SaltSize || iv.size() != IvSize) throw CryptoError("salt and IV must be 32 bytes each");
    const Rijndael cipher(DeriveKey(passPhrase, salt), BlockSize);
    // Padding comes first because the raw CBC call takes whole blocks. It adds at least one byte:
    // 32 bytes of plaintext become 64, and the record 128.
    const Bytes ciphertext = cipher.EncryptCbcRaw(Pkcs7::Pad(plaintext, BlockSize), iv);
    Bytes stored;
    stored.reserve(HeaderSize + ciphertext.size());
    stored.insert(stored.end(), salt.begin(), salt.end());
    stored.insert(stored.end(), iv.begin(), iv.end());
    stored.insert(stored.end(), ciphertext.begin(), ciphertext.end());
    return stored;
}

Bytes Encryptor::Decrypt(std::span<const uint8_t> stored, std::string_view passPhrase) {
    // Even an empty plaintext is padded to one block, so the shortest record is 64 + 32 = 96
    // bytes. This check also keeps the subspans below in range.
    if (stored.size() < HeaderSize + BlockSize) throw CryptoError("stored record is too short");
    const auto salt = stored.subspan(0, SaltSize);
    const auto iv = stored.subspan(SaltSize, IvSize);
    const auto ciphertext = stored.subspan(HeaderSize);
    if (ciphertext.size() % BlockSize != 0) throw CryptoError("ciphertext is not a whole number of blocks");
    const Rijndael cipher(DeriveKey(passPhrase, salt), BlockSize);
    Bytes plaintext = cipher.DecryptCbcRaw(ciphertext, iv);
    plaintext.resize(Pkcs7::UnpaddedLength(plaintext, BlockSize));
    return plaintext;
}

}  // namespace OrvendellGames::HollinModule

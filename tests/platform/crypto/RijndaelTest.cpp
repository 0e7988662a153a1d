/*
 * Tests the Rijndael block cipher, its CBC modes and the PKCS#7 padding beneath them. Known blocks
 * pin down the single-block transform, OpenSSL serves as a second opinion for AES in CBC mode, and
 * random round trips cover the remaining size combinations. The accelerated and the portable
 * implementation are held to the same results. The last tests feed wrong sizes, damaged ciphertext
 * and bad padding, which must end in a CryptoError.
 */
#include <gtest/gtest.h>
#include <openssl/evp.h>

#include <random>

#include "platform/crypto/CryptoError.h"
#include "platform/crypto/Pkcs7.h"
#include "platform/crypto/Rijndael.h"
#include "platform/crypto/SecureRandom.h"
#include "tests/platform/crypto/Hex.h"

namespace Platform::Crypto {
namespace {

using CryptoTest::FromHex;
using CryptoTest::Sequence;
using CryptoTest::ToHex;

// One known answer for a single block. BlockSize is in bytes, while Key, Plain and Cipher are hex,
// so a 16-byte block is written as 32 digits.
struct BlockVector {
    const char* Name;
    size_t BlockSize;
    std::string Key;
    std::string Plain;
    std::string Cipher;
};

class RijndaelVectors : public ::testing::TestWithParam<BlockVector> {};

// Both the processor's AES instructions (where present) and the tables.
TEST_P(RijndaelVectors, EncryptsAndDecryptsTheKnownBlock) {
    const BlockVector& v = GetParam();
    for (auto implementation : {Rijndael::Implementation::Fastest, Rijndael::Implementation::Portable}) {
        // The key length is taken from the decoded bytes; only the block size is passed
        // separately.
        Rijndael cipher(FromHex(v.Key), v.BlockSize, implementation);
        Bytes plain = FromHex(v.Plain);
        Bytes out(v.BlockSize);
        cipher.EncryptBlock(plain, out);
        EXPECT_EQ(ToHex(out), v.Cipher) << "AES instructions: " << cipher.UsesAesInstructions();
        // Input and output are the same buffer here, so the cipher must not overwrite bytes that
        // it still has to read.
        cipher.DecryptBlock(out, out);  // in place
        EXPECT_EQ(ToHex(out), v.Plain) << "AES instructions: " << cipher.UsesAesInstructions();
    }
}

// The lambda at the end turns Name into the test's suffix, so names must be unique and hold only
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Fips197AndRijndael256, RijndaelVectors,
    ::testing::Values(BlockVector{"Aes128", 16, "000102030405060708090a0b0c0d0e0f",
                                  "00112233445566778899aabbccddeeff", "69c4e0d86a7b0430d8cdb78070b4c55a"},
                      BlockVector{"Aes192", 16, "000102030405060708090a0b0c0d0e0f1011121314151617",
                                  "00112233445566778899aabbccddeeff", "dda97ca4864cdfe06eaf70a0ec0d7191"},
                      BlockVector{"Aes256", 16,
                                  "000102030405060708090a0b0c0d0e0f101112131415161718191a1b1c1d1e1f",
                                  "00112233445566778899aabbccddeeff", "8ea2b7ca516745bfeafc49904b496089"},
                      BlockVector{"Block256Sequence", 32,
                                  "000102030405060708090a0b0c0d0e0f101112131415161718191a1b1c1d1e1f",
                                  "000102030405060708090a0b0c0d0e0f101112131415161718191a1b1c1d1e1f",
                                  "623d2bd4ca3796dc3d02ecf2f37fb637fd3da58509cebb67ab9265b04db51e7d"},
                      BlockVector{"Block256Zero", 32, std::string(64, '0'), std::string(64, '0'),
                                  "c6227e7740b7e53b5cb77865278eab0726f62366d9aabad908936123a1fc8af3"}),
    [](const auto& info) { return std::string(info.param.Name); });

// Every block and key size must invert itself, including the 192-bit block whose ShiftRows
// offsets differ from the 256-bit one.
TEST(Rijndael, EveryBlockAndKeySizeRoundTripsThroughCbc) {
    for (size_t block : {16u, 24u, 32u}) {
        for (size_t key : {16u, 24u, 32u}) {
            const Bytes keyBytes = SecureRandom::Generate(key);
            Rijndael cipher(keyBytes, block);
            Rijndael portable(keyBytes, block, Rijndael::Implementation::Portable);
            // The larger of the two sizes decides the round count: 16 bytes give 16 / 4 + 6 = 10,
            // 24 give 12 and 32 give 14. A 16-byte key with a 32-byte block therefore also runs 14
            // rounds.
            EXPECT_EQ(cipher.Rounds(), static_cast<int>(std::max(block, key) / 4 + 6));
            const Bytes iv = SecureRandom::Generate(block);
            // The lengths cover empty input, a single byte and both sides of 32, where a full
            // block for the 16 and 32-byte sizes ends.
            for (size_t length : {0u, 1u, 31u, 32u, 33u, 100u, 200u}) {
                const Bytes plain = SecureRandom::Generate(length);
                const Bytes sealed = cipher.EncryptCbc(plain, iv);
                // Padding adds between one byte and a whole block. With 32-byte blocks, 31 bytes
                // seal to 32 but 32 bytes seal to 64, and empty input still gives one block.
                EXPECT_EQ(sealed.size(), (length / block + 1) * block);
                EXPECT_EQ(cipher.DecryptCbc(sealed, iv), plain) << block << "/" << key << "/" << length;
                // A round trip alone would miss an error that encryption and decryption share, so
                // the portable code must also produce identical ciphertext.
                EXPECT_EQ(portable.EncryptCbc(plain, iv), sealed) << block << "/" << key << "/" << length;
            }
        }
    }
}

// CBC chaining and padding checked against OpenSSL's AES for all three key sizes.
TEST(Rijndael, AesCbcMatchesOpenSsl) {
    const EVP_CIPHER* ciphers[] = {EVP_aes_128_cbc(), EVP_aes_192_cbc(), EVP_aes_256_cbc()};
    for (int k = 0; k < 3; ++k) {
        // k = 0, 1, 2 gives keys of 16, 24 and 32 bytes, in the same order as the ciphers array.
        const Bytes key = SecureRandom::Generate(16 + 8 * k);
        const Bytes iv = SecureRandom::Generate(16);
        const Bytes plain = SecureRandom::Generate(77);
        // Padding can add up to one 16-byte block, so the buffer gets that much room and is cut to
        // the real size afterwards.
        Bytes expected(plain.size() + 16);
        int n1 = 0, n2 = 0;
        EVP_CIPHER_CTX* ctx = EVP_CIPHER_CTX_new();
        ASSERT_EQ(EVP_EncryptInit_ex(ctx, ciphers[k], nullptr, key.data(), iv.data()), 1);
        ASSERT_EQ(EVP_EncryptUpdate(ctx, expected.data(), &n1, plain.data(), static_cast<int>(plain.size())),
                  1);
        // The update call writes the four whole blocks, 64 bytes, and keeps 13 back. This call
        // pads those to 16, so n1 + n2 is 80.
        ASSERT_EQ(EVP_EncryptFinal_ex(ctx, expected.data() + n1, &n2), 1);
        EVP_CIPHER_CTX_free(ctx);
        expected.resize(static_cast<size_t>(n1 + n2));
        EXPECT_EQ(Rijndael(key, 16).EncryptCbc(plain, iv), expected) << "key bits " << key.size() * 8;
    }
}

TEST(Rijndael, CbcChainsEachBlockIntoTheNext) {
    const Bytes key = Sequence(32);
    Rijndael cipher(key, 32);
    const Bytes iv(32, 0x5a);
    Bytes twoBlocks = Sequence(64);
    // The raw form adds no padding: 64 bytes in, 64 bytes out.
    const Bytes sealed = cipher.EncryptCbcRaw(twoBlocks, iv);
    Bytes first(32), second(32);
    // Rebuilds CBC by hand from single blocks: the first plaintext block is mixed with the IV
    // before it is encrypted.
    for (size_t i = 0; i < 32; ++i) first[i] = twoBlocks[i] ^ iv[i];
    cipher.EncryptBlock(first, first);
    // By now first holds ciphertext, and that is what the second block must be mixed with.
    for (size_t i = 0; i < 32; ++i) second[i] = twoBlocks[32 + i] ^ first[i];
    cipher.EncryptBlock(second, second);
    EXPECT_EQ(Bytes(sealed.begin(), sealed.begin() + 32), first);
    EXPECT_EQ(Bytes(sealed.begin() + 32, sealed.end()), second);
    EXPECT_EQ(cipher.DecryptCbcRaw(sealed, iv), twoBlocks);
}

TEST(Rijndael, RejectsBadSizes) {
    EXPECT_THROW(Rijndael(Bytes(20), 32), CryptoError);
    EXPECT_THROW(Rijndael(Bytes(32), 20), CryptoError);
    EXPECT_THROW(Rijndael(Bytes(0), 16), CryptoError);
    Rijndael cipher(Bytes(32), 32);
    const Bytes iv(32);
    Bytes block(32);
    EXPECT_THROW(cipher.EncryptBlock(Bytes(16), block), CryptoError);
    // The IV must be as long as the block, here 32 bytes, whatever the length of the plaintext.
    EXPECT_THROW(cipher.EncryptCbc(Bytes(5), Bytes(16)), CryptoError);
    EXPECT_THROW(cipher.EncryptCbcRaw(Bytes(33), iv), CryptoError);
    // Without padding there is nothing to encrypt in an empty input, so it is refused, whereas
    // EncryptCbc turns it into one block of padding.
    EXPECT_THROW(cipher.EncryptCbcRaw(Bytes(), iv), CryptoError);
}

// The decoders' inputs come from storage: every malformed ciphertext must be an error.
TEST(Rijndael, DecryptRejectsMalformedCiphertext) {
    Rijndael cipher(Sequence(32), 32);
    const Bytes iv(32, 7);
    // 40 bytes are padded to 64, two blocks, which the cases below cut to wrong lengths.
    const Bytes sealed = cipher.EncryptCbc(Sequence(40), iv);
    EXPECT_THROW(cipher.DecryptCbc(Bytes(), iv), CryptoError);
    EXPECT_THROW(cipher.DecryptCbc(Bytes(sealed.begin(), sealed.end() - 1), iv), CryptoError);
    // 48 is a multiple of 16 but not of this cipher's 32-byte block, so a check against the AES
    // block size would let it through.
    EXPECT_THROW(cipher.DecryptCbc(Bytes(sealed.begin(), sealed.begin() + 48), iv), CryptoError);
    EXPECT_THROW(cipher.DecryptCbc(sealed, Bytes(16)), CryptoError);
    EXPECT_THROW(cipher.DecryptCbcRaw(Bytes(), iv), CryptoError);
    // A wrong key turns the last block into noise: the padding check must catch it.
    Rijndael other(Bytes(32, 1), 32);
    // The fixed seed repeats the same garbage on each run, so the count below does not vary.
    std::mt19937 rng(1);
    int rejected = 0;
    for (int i = 0; i < 64; ++i) {
        // 64 bytes are two whole blocks, so the length check passes and only the padding can give
        // the garbage away.
        Bytes garbage(64);
        for (uint8_t& b : garbage) b = static_cast<uint8_t>(rng());
        try {
            other.DecryptCbc(garbage, iv);
        } catch (const CryptoError&) {
            ++rejected;
        }
    }
    // At that rate 64 tries let through about a quarter of one on average, so a minimum of 50
    // leaves plenty of room.
    EXPECT_GE(rejected, 50);  // a random last byte of 1 still passes, 1/256 of the time per try
}

TEST(Pkcs7, PadsToTheBlockAndValidatesEveryPadByte) {
    EXPECT_EQ(Pkcs7::Pad(Bytes{}, 4), (Bytes{4, 4, 4, 4}));
    EXPECT_EQ(Pkcs7::Pad(Bytes{9, 9, 9}, 4), (Bytes{9, 9, 9, 1}));
    // A full block gets a whole extra block. Without it, data that ends in a small number could
    // not be told from padding.
    EXPECT_EQ(Pkcs7::Pad(Bytes{1, 2, 3, 4}, 4), (Bytes{1, 2, 3, 4, 4, 4, 4, 4}));
    EXPECT_EQ(Pkcs7::UnpaddedLength(Bytes{9, 9, 2, 2}, 4), 2u);
    EXPECT_EQ(Pkcs7::UnpaddedLength(Bytes{4, 4, 4, 4}, 4), 0u);
    // In order: a pad length of zero, one larger than the block, a wrong byte next to the last, a
    // wrong byte at the start of a three-byte pad, a partial block, and no data.
    const Bytes bad[] = {{9, 9, 9, 0}, {9, 9, 9, 5}, {9, 9, 3, 2}, {3, 9, 3, 3}, {1, 1}, {}};
    for (const Bytes& b : bad) EXPECT_THROW(Pkcs7::UnpaddedLength(b, 4), CryptoError) << ToHex(b);
    Bytes full32(32, 32);
    EXPECT_EQ(Pkcs7::UnpaddedLength(full32, 32), 0u);
    // The first byte is the farthest from the length byte, so this fails only if the check covers
    // the whole pad.
    full32[0] = 31;
    EXPECT_THROW(Pkcs7::UnpaddedLength(full32, 32), CryptoError);
}

}  // namespace
}  // namespace Platform::Crypto

/*
 * Pins the stored record format: the derived key, the byte layout of one encrypted map, and fresh
 * random parts in each call. The layout test passes a fixed salt and IV so that its output
 * repeats, compares the ciphertext with separately assembled pieces, and then hashes and reads
 * back the whole. If a digest here changes, records already stored may no longer read.
 */
#include "publisher/framework/Encryptor.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/crypto/CryptoError.h"
#include "platform/crypto/Hash.h"
#include "platform/crypto/Pkcs7.h"
#include "platform/crypto/Rijndael.h"
#include "platform/nrbf/Value.h"
#include "publisher/framework/HollinUtils.h"
#include "tests/platform/crypto/Hex.h"

namespace {

using namespace OrvendellGames::HollinModule;
using Platform::Crypto::Bytes;

const std::string kPassPhrase =
    "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZab";

TEST(EncryptorTest, KeyDerivationMatchesTheKnownAnswer) {
    EXPECT_EQ(CryptoTest::ToHex(Encryptor::DeriveKey(kPassPhrase, CryptoTest::Sequence(32))),
              "a971324b49c574b27810706c5fbbe6894e8b7c09be2c26a23901623ce92c3e25");
}

TEST(EncryptorTest, WholeRecordOfASmallMapHasItsLayoutAndFixedBytes) {
    StoredValues map;
    map["Level"] = Platform::Nrbf::Value(uint64_t{7});
    map["FirstSession"] = Platform::Nrbf::Value(false);
    const Bytes plain = HollinUtils::Serialize(map);
    ASSERT_EQ(plain.size(), 2048u);  // the serializer's buffer: 256 doubled until the graph fits
    // The graph is shorter than its buffer. The zero tail is encrypted too, so decrypting returns
    // all 2048 bytes.
    EXPECT_EQ(plain.back(), 0);

    const Bytes salt = CryptoTest::Sequence(32);
    Bytes iv = CryptoTest::Sequence(32);
    // Flipping one bit makes the IV differ from the salt in each byte, so a record with the two
    // fields swapped would fail below.
    for (auto& b : iv) b ^= 0x40;
    const Bytes record = Encryptor::Encrypt(plain, kPassPhrase, salt, iv);

    // salt | IV | ciphertext of the buffer plus one whole block of padding
    ASSERT_EQ(record.size(), 64u + 2048u + 32u);
    EXPECT_EQ(Bytes(record.begin(), record.begin() + 32), salt);
    EXPECT_EQ(Bytes(record.begin() + 32, record.begin() + 64), iv);

    // The ciphertext from independent pieces: the derived key, the raw cipher, PKCS #7.
    const Platform::Crypto::Rijndael cipher(Encryptor::DeriveKey(kPassPhrase, salt), 32);
    EXPECT_EQ(Bytes(record.begin() + 64, record.end()),
              cipher.EncryptCbcRaw(Platform::Crypto::Pkcs7::Pad(plain, 32), iv));
    // The first block by hand: decrypt, then undo the chaining with the IV.
    Bytes block(32);
    cipher.DecryptBlock(std::span(record).subspan(64, 32), block);
    for (size_t i = 0; i < 32; ++i) block[i] ^= iv[i];
    EXPECT_EQ(block, Bytes(plain.begin(), plain.begin() + 32));

    EXPECT_EQ(CryptoTest::ToHex(Platform::Crypto::Hash::Sha1(record)), "17f82620377a2abc33ae9efb7595f091f73a6ac2");
    EXPECT_EQ(Encryptor::Decrypt(record, kPassPhrase), plain);
    EXPECT_EQ(HollinUtils::Deserialize(Encryptor::Decrypt(record, kPassPhrase)), map);
}

TEST(EncryptorTest, FreshSaltAndVectorEveryCall) {
    const Bytes plain(256, 0);
    const Bytes a = Encryptor::Encrypt(plain, kPassPhrase);
    const Bytes b = Encryptor::Encrypt(plain, kPassPhrase);
    // This holds as soon as either the salt or the IV differs. HollinTest.cpp compares the two
    // fields separately.
    EXPECT_NE(Bytes(a.begin(), a.begin() + 64), Bytes(b.begin(), b.begin() + 64));
    EXPECT_EQ(Encryptor::Decrypt(a, kPassPhrase), plain);
    EXPECT_EQ(Encryptor::Decrypt(b, kPassPhrase), plain);
    // 64 bytes hold just the salt and the IV.
    EXPECT_THROW(Encryptor::Decrypt(Bytes(64, 0), kPassPhrase), Platform::Crypto::CryptoError);  // no ciphertext
}

}  // namespace

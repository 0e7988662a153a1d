/*
 * Checks SHA-1, MD5, HMAC-SHA1 and PBKDF2 against known answers, then the limits of their inputs
 * and the basic behaviour of the random source. Digests go through ToHex before they are compared,
 * so a mismatch prints as readable hex next to the expected text. The tests share no state and can
 * run in any order.
 */
#include <gtest/gtest.h>

#include "platform/crypto/CryptoError.h"
#include "platform/crypto/Hash.h"
#include "platform/crypto/Pbkdf2.h"
#include "platform/crypto/SecureRandom.h"
#include "tests/platform/crypto/Hex.h"

namespace Platform::Crypto {
namespace {

using CryptoTest::FromHex;
using CryptoTest::Sequence;
using CryptoTest::ToHex;

TEST(Hash, DigestsMatchPublishedValues) {
    // An empty message is a case of its own: the digest then covers nothing but the padding block.
    EXPECT_EQ(ToHex(Hash::Sha1(AsBytes(""))), "da39a3ee5e6b4b0d3255bfef95601890afd80709");
    EXPECT_EQ(ToHex(Hash::Sha1(AsBytes("abc"))), "a9993e364706816aba3e25717850c26c9cd0d89d");
    EXPECT_EQ(ToHex(Hash::Md5(AsBytes(""))), "d41d8cd98f00b204e9800998ecf8427e");
    EXPECT_EQ(ToHex(Hash::Md5(AsBytes("abc"))), "900150983cd24fb0d6963f7d28e17f72");
}

TEST(Hash, HmacSha1MatchesRfc2202) {
    EXPECT_EQ(ToHex(Hash::HmacSha1(Bytes(20, 0x0b), AsBytes("Hi There"))),
              "b617318655057264e28bc0b6fb378c8ef146be00");
    EXPECT_EQ(ToHex(Hash::HmacSha1(AsBytes("Jefe"), AsBytes("what do ya want for nothing?"))),
              "effcdf6ae5eb2fa2d27416d5f184df9c259a7c79");
    // Keys longer than the SHA-1 block are hashed first.
    EXPECT_EQ(ToHex(Hash::HmacSha1(Bytes(80, 0xaa),
                                   AsBytes("Test Using Larger Than Block-Size Key - Hash Key First"))),
              "aa4ae5e15272d00e95705637ce8a3b55ed402112");
    // An empty key and an empty message must still give a full-length tag, so only the size is
    // checked.
    EXPECT_EQ(Hash::HmacSha1({}, {}).size(), Hash::Sha1Size);
}

struct Pbkdf2Vector {
    std::string Password;
    std::string Salt;
    uint32_t Iterations;
    // Lowercase hex. Its length also sets how much output is asked for, two digits per byte: 50
    // digits request 25 bytes.
    std::string Expected;
};

TEST(Pbkdf2, MatchesRfc6070) {
    using namespace std::string_literals;
    // The s suffix keeps text after an embedded zero: "pass\0word"s has 9 characters, while a
    // plain literal would stop after 4.
    const Pbkdf2Vector vectors[] = {
        {"password", "salt", 1, "0c0420aeb2698345cf5eac70bf2d83c965ad8ee6"},
        {"password", "salt", 2, "ea600e44311f192490414fa62d3027f05da0c066"},
        {"password", "salt", 4096, "4b26e5f19ecd8cad1b1bff6b7839d8b12183b633"},
        {"passwordPASSWORDpassword", "saltSALTsaltSALTsaltSALTsaltSALTsalt", 4096,
         "3d2eec4fe41c849b80c8d83662c0e44a8b291a964cf2f07038"},
        {"pass\0word"s, "sa\0lt"s, 4096, "56fa6aa75548099dcc37d7f03425e0c3"},
    };
    for (const auto& v : vectors)
        EXPECT_EQ(ToHex(Pbkdf2::HmacSha1(v.Password, AsBytes(v.Salt), v.Iterations, v.Expected.size() / 2)),
                  v.Expected)
            << v.Password << " " << v.Iterations;
}

// The store's key derivation: a 100-character pass phrase, a 32-byte salt, 1000 iterations.
TEST(Pbkdf2, DerivesTheStoreKey) {
    const std::string phrase =
        "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZa"
        "b";
    // The adjacent literals join into one phrase: 62 digits and letters, 36 more digits and
    // capitals, then "ab", which makes 100.
    ASSERT_EQ(phrase.size(), 100u);
    // 32 bytes take one whole 20-byte SHA-1 block and 12 bytes of a second.
    EXPECT_EQ(ToHex(Pbkdf2::HmacSha1(phrase, Sequence(32), 1000, 32)),
              "a971324b49c574b27810706c5fbbe6894e8b7c09be2c26a23901623ce92c3e25");
}

TEST(Pbkdf2, OutputLengthIsArbitraryAndInputsAreChecked) {
    const Bytes longKey = Pbkdf2::HmacSha1("p", AsBytes("s"), 3, 45);  // spans three SHA-1 blocks
    ASSERT_EQ(longKey.size(), 45u);
    // PBKDF2 derives each block on its own, so a shorter request must be a prefix of a longer one.
    EXPECT_EQ(Pbkdf2::HmacSha1("p", AsBytes("s"), 3, 20), Bytes(longKey.begin(), longKey.begin() + 20));
    EXPECT_TRUE(Pbkdf2::HmacSha1("p", AsBytes("s"), 3, 0).empty());
    EXPECT_EQ(Pbkdf2::HmacSha1("", {}, 1, 20).size(), 20u);
    EXPECT_THROW(Pbkdf2::HmacSha1("p", AsBytes("s"), 0, 20), CryptoError);
    // One more than the largest signed 32-bit value: it must be refused, not wrapped to a negative
    // count.
    EXPECT_THROW(Pbkdf2::HmacSha1("p", AsBytes("s"), 0x80000000u, 20), CryptoError);
}

TEST(SecureRandom, FillsTheRequestedLengthWithFreshBytes) {
    const Bytes a = SecureRandom::Generate(32);
    const Bytes b = SecureRandom::Generate(32);
    ASSERT_EQ(a.size(), 32u);
    EXPECT_NE(a, b);
    EXPECT_TRUE(SecureRandom::Generate(0).empty());
    Bytes buffer(1000, 0);
    SecureRandom::Fill(buffer);
    // Single zero bytes are expected in random data, about 4 in 1000, so the whole buffer is
    // compared.
    EXPECT_NE(buffer, Bytes(1000, 0));
}

}  // namespace
}  // namespace Platform::Crypto

/*
 * Checks Base64 encoding and decoding in the standard and URL alphabets: known vectors, random
 * round trips, and malformed text, which must raise CryptoError instead of giving partial output.
 */
#include <gtest/gtest.h>

#include "platform/crypto/Base64.h"
#include "platform/crypto/CryptoError.h"
#include "platform/crypto/SecureRandom.h"

namespace Platform::Crypto {
namespace {

Bytes B(std::string_view s) {
    return Bytes(s.begin(), s.end());
}

TEST(Base64, MatchesRfc4648Vectors) {
    // The lengths cover each remainder modulo 3: one leftover byte gives two padding signs, two
    // give one. "f" is 0x66, bits 011001 10, padded with zeros to 25 and 32, hence "Zg==".
    const std::pair<const char*, const char*> vectors[] = {{"", ""},
                                                           {"f", "Zg=="},
                                                           {"fo", "Zm8="},
                                                           {"foo", "Zm9v"},
                                                           {"foob", "Zm9vYg=="},
                                                           {"fooba", "Zm9vYmE="},
                                                           {"foobar", "Zm9vYmFy"}};
    for (const auto& [plain, text] : vectors) {
        EXPECT_EQ(Base64::Encode(B(plain)), text);
        EXPECT_EQ(Base64::Decode(text), B(plain)) << text;
    }
}

TEST(Base64, UrlAlphabetHasNoPadding) {
    // These bytes split into the six-bit values 62, 63, 62, 63, the two on which the alphabets
    // differ.
    const Bytes data{0xfb, 0xff, 0xbf};
    EXPECT_EQ(Base64::Encode(data), "+/+/");
    EXPECT_EQ(Base64::EncodeUrl(data), "-_-_");
    EXPECT_EQ(Base64::EncodeUrl(Bytes{0xfb, 0xff}), "-_8");
    EXPECT_EQ(Base64::DecodeUrl("-_8"), (Bytes{0xfb, 0xff}));
    EXPECT_EQ(Base64::DecodeUrl("Zg"), B("f"));
    EXPECT_TRUE(Base64::DecodeUrl("").empty());
}

TEST(Base64, RoundTripsRandomData) {
    for (size_t n = 0; n < 70; ++n) {
        const Bytes data = SecureRandom::Generate(n);
        EXPECT_EQ(Base64::Decode(Base64::Encode(data)), data);
        EXPECT_EQ(Base64::DecodeUrl(Base64::EncodeUrl(data)), data);
    }
}

TEST(Base64, RejectsGarbage) {
    for (const char* text : {"Zg=", "Zg", "Z===", "====", "Zm9v\n", " Zm9v", "Zm9v YmFy", "Zg==Zg==", "Zm=v",
                             "Zm9-", "Zm9_", "\xff\xfe\xfd\xfc", std::string_view("Zm\0v", 4).data()})
        EXPECT_THROW(Base64::Decode(text), CryptoError) << text;
    // Passes the length explicitly so the zero byte reaches the decoder; as a plain C string in
    // the loop above, the text ends after "Zm".
    EXPECT_THROW(Base64::Decode(std::string_view("Zm\0v", 4)), CryptoError);
    // A lone "Z" carries six bits, too few for a byte.
    for (const char* text : {"Z", "Zg==", "Zm+v", "Zm/v", "Zm9v!", "Zm9 "})
        EXPECT_THROW(Base64::DecodeUrl(text), CryptoError) << text;
}

}  // namespace
}  // namespace Platform::Crypto

/*
 * Converts between bytes and Base64 text through OpenSSL's block functions, with its own checks
 * around them because those are laxer than the strict decoding wanted here. The URL forms are thin
 * layers: they translate the two differing digits and the padding, and leave the real work to
 * Encode and Decode.
 */
#include "platform/crypto/Base64.h"

#include <openssl/evp.h>

#include <algorithm>
#include <climits>

#include "platform/crypto/CryptoError.h"

namespace Platform::Crypto {

namespace {

bool StandardDigit(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '+' || c == '/';
}

}  // namespace

std::string Base64::Encode(std::span<const uint8_t> data) {
    // OpenSSL counts in int. At this limit the text is 4 * 536870911 = 2147483644 characters,
    // which still fits.
    if (data.size() > static_cast<size_t>(INT_MAX) / 4 * 3) throw CryptoError("Base64: input too long");
    // Four characters per started group of three bytes, plus one for the terminating zero
    // EVP_EncodeBlock writes: 5 bytes need 8 + 1. The resize below drops that extra one.
    std::string out(4 * ((data.size() + 2) / 3) + 1, '\0');
    const int written = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(out.data()), data.data(),
                                        static_cast<int>(data.size()));
    out.resize(static_cast<size_t>(written));
    return out;
}

Bytes Base64::Decode(std::string_view text) {
    if (text.size() % 4 != 0) throw CryptoError("Base64: length is not a multiple of 4");
    if (text.size() > INT_MAX) throw CryptoError("Base64: input too long");
    if (text.empty()) return {};
    const size_t pads = text.ends_with("==") ? 2 : text.ends_with('=') ? 1 : 0;
    // EVP_DecodeBlock skips blanks at the ends, so characters are checked first; an '=' before the
    // final padding fails here too.
    if (!std::all_of(text.begin(), text.end() - static_cast<std::ptrdiff_t>(pads), StandardDigit))
        throw CryptoError("Base64: invalid character");
    // EVP_DecodeBlock keeps the zero bytes that stand for the padding.
    Bytes out(text.size() / 4 * 3);
    const int written = EVP_DecodeBlock(out.data(), reinterpret_cast<const unsigned char*>(text.data()),
                                        static_cast<int>(text.size()));
    if (written < 0 || static_cast<size_t>(written) != out.size())
        throw CryptoError("Base64: undecodable text");
    // "QQ==" decodes to 3 bytes, of which 3 - 2 = 1 is data.
    out.resize(out.size() - pads);
    return out;
}

std::string Base64::EncodeUrl(std::span<const uint8_t> data) {
    std::string text = Encode(data);
    while (!text.empty() && text.back() == '=') text.pop_back();
    std::replace(text.begin(), text.end(), '+', '-');
    std::replace(text.begin(), text.end(), '/', '_');
    return text;
}

Bytes Base64::DecodeUrl(std::string_view text) {
    // One leftover character holds 6 bits, too few for a byte.
    if (text.size() % 4 == 1) throw CryptoError("Base64URL: impossible length");
    std::string standard(text);
    for (char& c : standard) {
        if (c == '+' || c == '/' || c == '=') throw CryptoError("Base64URL: invalid character");
        if (c == '-')
            c = '+';
        else if (c == '_')
            c = '/';
    }
    // A remainder of 2 gets two '=', 3 gets one; the outer % 4 turns 4 into none.
    standard.append((4 - standard.size() % 4) % 4, '=');
    return Decode(standard);
}

}  // namespace Platform::Crypto

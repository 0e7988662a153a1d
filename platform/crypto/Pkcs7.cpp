/*
 * Adds and checks block padding whose last byte tells how many bytes to remove.
 */
#include "platform/crypto/Pkcs7.h"

#include "platform/crypto/CryptoError.h"

namespace Platform::Crypto {

namespace {
void CheckBlockSize(size_t blockSize) {
    // The pad length is stored in one byte, hence the upper limit.
    if (blockSize == 0 || blockSize > 255) throw CryptoError("PKCS #7 block size must be 1..255");
}
}  // namespace

Bytes Pkcs7::Pad(std::span<const uint8_t> data, size_t blockSize) {
    CheckBlockSize(blockSize);
    // For 16-byte blocks, 20 bytes get 12 more, and 16 bytes get a whole block of 16, so the last
    // byte is a pad length in either case.
    const size_t pad = blockSize - data.size() % blockSize;
    Bytes out(data.begin(), data.end());
    out.insert(out.end(), pad, static_cast<uint8_t>(pad));
    return out;
}

size_t Pkcs7::UnpaddedLength(std::span<const uint8_t> padded, size_t blockSize) {
    CheckBlockSize(blockSize);
    if (padded.empty() || padded.size() % blockSize != 0)
        throw CryptoError("padded data is not a whole, non-zero number of blocks");
    const size_t pad = padded.back();
    if (pad == 0 || pad > blockSize) throw CryptoError("bad padding");
    // Differences are gathered over the whole pad and tested once, so the loop does not stop at
    // the first wrong byte.
    uint8_t diff = 0;
    for (size_t i = padded.size() - pad; i < padded.size(); ++i)
        diff |= padded[i] ^ static_cast<uint8_t>(pad);
    if (diff != 0) throw CryptoError("bad padding");
    return padded.size() - pad;
}

}  // namespace Platform::Crypto

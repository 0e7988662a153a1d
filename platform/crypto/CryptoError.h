#pragma once
// The one error type of the crypto layer: bad key or block sizes, bad ciphertext or padding,
// undecodable Base64, or a failure inside OpenSSL.
#include <stdexcept>
#include <string>

namespace Platform::Crypto {

class CryptoError : public std::runtime_error {
public:
    explicit CryptoError(const std::string& what) : std::runtime_error(what) {}
};

}  // namespace Platform::Crypto

#pragma once
// Thrown synchronously by the addressable store when it refuses a key.
#include <stdexcept>
#include <string>

namespace Engine {

class InvalidKeyException : public std::runtime_error {
public:
    explicit InvalidKeyException(const std::string& key)
        : std::runtime_error("Addressables: invalid key '" + key + "'"), _key(key) {}
    const std::string& Key() const { return _key; }

private:
    std::string _key;
};

}  // namespace Engine

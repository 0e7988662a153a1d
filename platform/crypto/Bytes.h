#pragma once
// Byte buffers shared by the crypto functions.
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

namespace Platform::Crypto {

using Bytes = std::vector<uint8_t>;

// The bytes of a text as they are (UTF-8 for our strings).
inline std::span<const uint8_t> AsBytes(std::string_view text) {
    return {reinterpret_cast<const uint8_t*>(text.data()), text.size()};
}

}  // namespace Platform::Crypto

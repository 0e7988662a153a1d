/*
 * Parse and ToString convert 16 bytes from and to text in array order, sharing IsDash so that they
 * agree on the layout, and NewGuid fills the same kind of array from getrandom.
 */
#include "engine/core/Guid.h"

#include <sys/random.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>

namespace Engine {

namespace {

// Where the dashes go in the text form.
constexpr bool IsDash(size_t i) { return i == 8 || i == 13 || i == 18 || i == 23; }
constexpr size_t kTextLength = 36;

int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

}  // namespace

Guid Guid::NewGuid() {
    std::array<uint8_t, 16> b{};
    size_t filled = 0;
    // getrandom may return fewer bytes than asked or be interrupted by a signal, so the loop
    // continues from filled until all 16 are there.
    while (filled < b.size()) {
        ssize_t n = getrandom(b.data() + filled, b.size() - filled, 0);
        if (n < 0) {
            if (errno == EINTR) continue;
            throw std::runtime_error(std::string("Guid::NewGuid: no random bytes: ") + std::strerror(errno));
        }
        filled += static_cast<size_t>(n);
    }
    // Only the high bits are replaced: 0xab in b[6] becomes 0x4b, and 0xff in b[8] becomes 0xbf.
    b[6] = static_cast<uint8_t>((b[6] & 0x0f) | 0x40);  // version 4
    b[8] = static_cast<uint8_t>((b[8] & 0x3f) | 0x80);  // RFC 4122 variant
    return Guid(b);
}

std::optional<Guid> Guid::Parse(std::string_view text) {
    if (text.size() != kTextLength) return std::nullopt;
    std::array<uint8_t, 16> b{};
    size_t byte = 0;
    for (size_t i = 0; i < kTextLength; ++i) {
        if (IsDash(i)) {
            if (text[i] != '-') return std::nullopt;
            continue;
        }
        // Digit groups have even lengths, so a pair never straddles a dash place and i + 1 stays
        // within the 36 characters checked above.
        int hi = HexValue(text[i]), lo = HexValue(text[i + 1]);
        if (hi < 0 || lo < 0) return std::nullopt;
        b[byte++] = static_cast<uint8_t>(hi << 4 | lo);
        ++i;
    }
    return Guid(b);
}

std::string Guid::ToString() const {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string s;
    s.reserve(kTextLength);
    for (size_t i = 0; i < _bytes.size(); ++i) {
        // s.size() is the position about to be written, so the first dash goes in once 8 digits
        // are out.
        if (IsDash(s.size())) s += '-';
        s += kDigits[_bytes[i] >> 4];
        s += kDigits[_bytes[i] & 0x0f];
    }
    return s;
}

}  // namespace Engine

#pragma once
// A 128-bit identifier. NewGuid makes a random (version 4) one from the operating system's
// cryptographic source; the text form is 32 lower-case hex digits grouped 8-4-4-4-12.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace Engine {

class Guid {
public:
    // The empty identifier, all zeros.
    Guid() = default;
    explicit Guid(const std::array<uint8_t, 16>& bytes) : _bytes(bytes) {}

    // Throws std::runtime_error when the operating system gives no random bytes.
    static Guid NewGuid();
    // The 8-4-4-4-12 form, either case; nothing else (no braces, no surrounding space).
    static std::optional<Guid> Parse(std::string_view text);

    std::string ToString() const;
    const std::array<uint8_t, 16>& Bytes() const { return _bytes; }
    bool IsEmpty() const { return *this == Guid(); }
    friend bool operator==(const Guid&, const Guid&) = default;

private:
    std::array<uint8_t, 16> _bytes{};
};

}  // namespace Engine

#pragma once
// UTF-8 <-> code points. Decoding never fails: every byte that does not start a well-formed
// sequence (stray continuation, overlong form, surrogate, beyond U+10FFFF, cut short) becomes
// one U+FFFD, so text from files or the network can always be shown.
#include <cstddef>
#include <string>
#include <string_view>

namespace Engine {

class Utf8 {
public:
    static constexpr char32_t Replacement = 0xFFFD;

    static std::u32string Decode(std::string_view text);
    // Decodes the code point at text[pos] and advances pos past it (by one byte when invalid).
    // Throws std::out_of_range when pos is not inside the text.
    static char32_t Next(std::string_view text, size_t& pos);
    static void Append(std::string& out, char32_t code);
    static std::string Encode(std::u32string_view codes);
    // Number of code points, counted the way Decode would split the text.
    static size_t Length(std::string_view text);
};

}  // namespace Engine

/*
 * Converts between UTF-8 bytes and code points in both directions. Next holds all the decoding
 * rules, and Decode and Length merely loop over it, so they split any text alike. Append is its
 * counterpart for writing, and Encode repeats it for each code point.
 */
#include "engine/text/Utf8.h"

#include <stdexcept>

namespace Engine {

char32_t Utf8::Next(std::string_view text, size_t& pos) {
    if (pos >= text.size()) throw std::out_of_range("Utf8: position past the end of the text");
    const auto byte = [&](size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char b0 = byte(pos);
    if (b0 < 0x80) {
        ++pos;
        return b0;
    }
    int extra;
    char32_t code;
    // Smallest value that needs this sequence length; a lower result is an overlong form.
    char32_t min;
    if (b0 >= 0xC2 && b0 <= 0xDF) {
        extra = 1, code = b0 & 0x1F, min = 0x80;
    } else if (b0 >= 0xE0 && b0 <= 0xEF) {
        extra = 2, code = b0 & 0x0F, min = 0x800;
    } else if (b0 >= 0xF0 && b0 <= 0xF4) {
        extra = 3, code = b0 & 0x07, min = 0x10000;
    } else {
        ++pos;
        return Replacement;
    }
    // pos + extra is the index of the last byte needed. When the sequence is cut short, only its
    // lead byte is consumed.
    if (pos + extra >= text.size()) {
        ++pos;
        return Replacement;
    }
    for (int i = 1; i <= extra; ++i) {
        const unsigned char b = byte(pos + i);
        // pos has not moved yet, so a failure skips the lead byte alone and the next call examines
        // the following byte afresh.
        if ((b & 0xC0) != 0x80) {
            ++pos;
            return Replacement;
        }
        // Each continuation byte adds six bits: E2 82 AC goes 0x2, 0x82, 0x20AC.
        code = (code << 6) | (b & 0x3F);
    }
    // E0 80 80 yields 0, below 0x800, and ED A0 80 yields the surrogate 0xD800; each becomes three
    // replacements, one per byte.
    if (code < min || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) {
        ++pos;
        return Replacement;
    }
    pos += extra + 1;
    return code;
}

std::u32string Utf8::Decode(std::string_view text) {
    std::u32string out;
    // Enough for the worst case, since each code point consumes at least one byte.
    out.reserve(text.size());
    for (size_t pos = 0; pos < text.size();) out.push_back(Next(text, pos));
    return out;
}

void Utf8::Append(std::string& out, char32_t c) {
    if (c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) c = Replacement;
    if (c < 0x80) {
        out.push_back(static_cast<char>(c));
    } else if (c < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (c >> 6)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else if (c < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (c >> 12)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (c >> 18)));
        out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
}

std::string Utf8::Encode(std::u32string_view codes) {
    std::string out;
    out.reserve(codes.size());
    for (char32_t c : codes) Append(out, c);
    return out;
}

size_t Utf8::Length(std::string_view text) {
    size_t n = 0;
    for (size_t pos = 0; pos < text.size(); ++n) Next(text, pos);
    return n;
}

}  // namespace Engine

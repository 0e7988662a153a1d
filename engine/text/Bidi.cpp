/*
 * Cuts UTF-8 text into lines, decodes each to code points, passes it through FriBidi and encodes
 * the result again. FriBidi works on parallel arrays with one element per code point, and each
 * stage reads what earlier ones filled in, so the order of the calls is fixed.
 */
#include "engine/text/Bidi.h"

#include <fribidi.h>

#include <limits>
#include <stdexcept>
#include <vector>

#include "engine/text/Utf8.h"

namespace Engine {
namespace {

FriBidiParType ParType(BaseDirection direction) {
    switch (direction) {
        case BaseDirection::LeftToRight:
            return FRIBIDI_PAR_LTR;
        case BaseDirection::RightToLeft:
            return FRIBIDI_PAR_RTL;
        case BaseDirection::Auto:
            break;
    }
    // The neutral type lets FriBidi choose the direction from the line's own letters.
    return FRIBIDI_PAR_ON;
}

// One line (no '\n') in logical order -> visual order, shaped.
std::u32string ShapeLine(std::u32string line, BaseDirection direction) {
    if (line.empty()) return line;
    if (line.size() > static_cast<size_t>(std::numeric_limits<FriBidiStrIndex>::max()))
        throw std::length_error("Bidi: line too long");
    const auto len = static_cast<FriBidiStrIndex>(line.size());
    std::vector<FriBidiChar> str(line.begin(), line.end());
    std::vector<FriBidiCharType> types(line.size());
    std::vector<FriBidiBracketType> brackets(line.size());
    std::vector<FriBidiLevel> levels(line.size());
    std::vector<FriBidiArabicProp> arabic(line.size());

    fribidi_get_bidi_types(str.data(), len, types.data());
    // Needs the character types from the call above.
    fribidi_get_bracket_types(str.data(), len, types.data(), brackets.data());
    // Goes in as the wish and comes back as the direction found, which the reordering below needs.
    FriBidiParType base = ParType(direction);
    // The result is the highest level plus one, so 0 can only mean failure.
    if (fribidi_get_par_embedding_levels_ex(types.data(), brackets.data(), len, &base, levels.data()) == 0)
        throw std::runtime_error("Bidi: fribidi could not resolve embedding levels");

    // Shaping works in logical order, before the line is reordered.
    const FriBidiFlags flags = FRIBIDI_FLAGS_DEFAULT | FRIBIDI_FLAGS_ARABIC;
    fribidi_get_joining_types(str.data(), len, arabic.data());
    fribidi_join_arabic(types.data(), len, levels.data(), arabic.data());
    // The length stays the same: when lam and alef merge into one ligature, FriBidi fills the
    // freed place with U+FEFF.
    fribidi_shape(flags, levels.data(), len, arabic.data(), str.data());
    if (fribidi_reorder_line(flags, types.data(), len, 0, base, levels.data(), str.data(), nullptr) == 0)
        throw std::runtime_error("Bidi: fribidi could not reorder the line");
    return std::u32string(str.begin(), str.end());
}

}  // namespace

std::string Bidi::ToDisplay(std::string_view logical, BaseDirection direction) {
    std::string out;
    out.reserve(logical.size());
    size_t start = 0;
    // The end is tested after a line is written, so "a\n" gives "a" and an empty last line, and
    // its '\n' is kept.
    while (true) {
        const size_t nl = logical.find('\n', start);
        std::string_view line =
            logical.substr(start, nl == std::string_view::npos ? logical.npos : nl - start);
        // Taken off before shaping and put back after, as reordering could move it away from the
        // line's end.
        const bool cr = !line.empty() && line.back() == '\r';
        if (cr) line.remove_suffix(1);
        out += Utf8::Encode(ShapeLine(Utf8::Decode(line), direction));
        if (cr) out.push_back('\r');
        if (nl == std::string_view::npos) break;
        out.push_back('\n');
        start = nl + 1;
    }
    return out;
}

bool Bidi::HasRightToLeft(std::string_view text) {
    // Next moves pos past the character it reads; the search stops at the first match.
    for (size_t pos = 0; pos < text.size();) {
        const FriBidiCharType type = fribidi_get_bidi_type(Utf8::Next(text, pos));
        if (FRIBIDI_IS_RTL(type)) return true;
    }
    return false;
}

}  // namespace Engine

#pragma once
// A headless layout of rich text on a monospace grid, enough to answer which link lies under
// a pointer. Tags are stripped; every other code point takes one cell of CharWidth x
// LineHeight pixels, placed left to right from the top-left corner of the text rectangle.
//
// Tags recognised (names case-insensitive): <b> <i> <u> <s> <size=..> <color=..> <link=..>
// and their closing forms. A value may be bare (<link=url>) or quoted with " or '
// (<link="url">). Anything else between '<' and '>' is ordinary text. <link=url> opens a
// link that runs to </link> (or the end of the text); a new <link> closes the open one.
//
// Lines break at '\n' and wrap at WrapWidth: the grid has floor(WrapWidth / CharWidth)
// columns (at least one). A word (a run without spaces) that does not fit on a started line
// moves to the next one; a word longer than a whole line is cut at the last column. A space
// that falls at a wrap is dropped, so wrapped lines start with a word.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

struct RichTextLayoutSettings {
    float CharWidth = 10.0f;
    float LineHeight = 20.0f;
    // Infinity means no wrapping.
    float WrapWidth = 1000.0f;
};

class RichTextLayout {
public:
    struct Glyph {
        char32_t Code;
        int Line;
        int Column;
        int Link;  // index into Links(), or -1
    };

    // Throws std::invalid_argument unless CharWidth and LineHeight are finite and positive and
    // WrapWidth is positive (finite or infinite).
    RichTextLayout(std::string_view richText, const RichTextLayoutSettings& settings);

    // The link url under a point in pixels from the rectangle's top-left corner (x to the
    // right, y downwards), or nothing when the cell there holds no link glyph.
    std::optional<std::string> LinkAt(float x, float y) const;

    const std::vector<Glyph>& Glyphs() const { return _glyphs; }
    const std::vector<std::string>& Links() const { return _links; }
    // The text without its tags, as UTF-8.
    const std::string& PlainText() const { return _plain; }
    int LineCount() const { return _lineCount; }
    int Columns() const { return _columns; }

private:
    RichTextLayoutSettings _settings;
    int _columns = 1;
    int _lineCount = 0;
    std::string _plain;
    std::vector<std::string> _links;
    std::vector<Glyph> _glyphs;
};

}  // namespace Engine

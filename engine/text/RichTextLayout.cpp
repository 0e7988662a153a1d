/*
 * Lays rich text out once, in the constructor, and afterwards answers pointer queries from the
 * result. A first pass lets ParseTag judge each '<', drops the recognised tags and records the
 * other code points with the link open at that moment. A second pass gives those code points a
 * line and column, wrapping whole words where it can. Glyphs are appended in line order, then
 * column order, and LinkAt depends on that order for its binary search.
 */
#include "engine/text/RichTextLayout.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <stdexcept>

#include "engine/text/Utf8.h"

namespace Engine {
namespace {

constexpr std::array<std::string_view, 7> kTagNames = {"b", "i", "u", "s", "size", "color", "link"};
// Upper bound that keeps the column count within int. An infinite wrap width ends up here, so even
// unwrapped text breaks after 16777216 columns.
constexpr int kMaxColumns = 1 << 24;

struct Tag {
    std::string_view Name;
    bool Closing = false;
    std::string_view Value;
    size_t End = 0;  // one past '>'
};

char Lower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// Returns the table's own lower-case spelling, so a caller can compare with "link" whatever case
// the text used. Only the input is lowered; entries in kTagNames must therefore be lower case.
std::optional<std::string_view> KnownName(std::string_view name) {
    for (std::string_view known : kTagNames) {
        if (known.size() != name.size()) continue;
        bool same = true;
        for (size_t i = 0; i < name.size() && same; ++i) same = Lower(name[i]) == known[i];
        if (same) return known;
    }
    return std::nullopt;
}

// text[pos] is '<'. Returns the tag when the text there is one we recognise.
std::optional<Tag> ParseTag(std::string_view text, size_t pos) {
    Tag tag;
    size_t i = pos + 1;
    if (i < text.size() && text[i] == '/') {
        tag.Closing = true;
        ++i;
    }
    const size_t nameStart = i;
    while (i < text.size() && ((text[i] >= 'a' && text[i] <= 'z') || (text[i] >= 'A' && text[i] <= 'Z'))) ++i;
    // The whole run of letters must be a known name: "<bold>" is looked up as "bold", not as "b"
    // with a rest, and stays text.
    const auto name = KnownName(text.substr(nameStart, i - nameStart));
    if (!name || i >= text.size()) return std::nullopt;
    tag.Name = *name;
    if (text[i] == '=' && !tag.Closing) {
        ++i;
        if (i < text.size() && (text[i] == '"' || text[i] == '\'')) {
            // Inside quotes only the matching quote ends the value, so it may hold '>' or a line
            // break. A quote that is never closed turns the whole tag into text.
            const size_t close = text.find(text[i], i + 1);
            if (close == std::string_view::npos) return std::nullopt;
            tag.Value = text.substr(i + 1, close - i - 1);
            i = close + 1;
        } else {
            const size_t valueStart = i;
            while (i < text.size() && text[i] != '>' && text[i] != '<' && text[i] != '\n') ++i;
            tag.Value = text.substr(valueStart, i - valueStart);
        }
    }
    // Nothing may stand between the name or value and '>', so "<b >" is text. So is "</link=a>",
    // because a closing form skips the value branch and stops at '='.
    if (i >= text.size() || text[i] != '>') return std::nullopt;
    tag.End = i + 1;
    return tag;
}

bool IsSpace(char32_t c) {
    return c == ' ' || c == '\t';
}

}  // namespace

RichTextLayout::RichTextLayout(std::string_view richText, const RichTextLayoutSettings& settings)
    : _settings(settings) {
    if (!std::isfinite(settings.CharWidth) || settings.CharWidth <= 0 ||
        !std::isfinite(settings.LineHeight) || settings.LineHeight <= 0 || std::isnan(settings.WrapWidth) ||
        settings.WrapWidth <= 0)
        throw std::invalid_argument(
            "RichTextLayout: char width and line height must be positive, wrap width > 0");
    // Each code point uses at least one byte, so this bound also keeps line numbers and link
    // indices within int.
    if (richText.size() > static_cast<size_t>(std::numeric_limits<int>::max()))
        throw std::length_error("RichTextLayout: text too long");
    const double columns = std::floor(static_cast<double>(settings.WrapWidth) / settings.CharWidth);
    // Clamped while still a double, since casting infinity to int is undefined. Width 95 with
    // 10-pixel cells gives 9 columns; width 5 gives 0, raised to 1.
    _columns = static_cast<int>(std::clamp(columns, 1.0, static_cast<double>(kMaxColumns)));

    // Strip the tags: the visible code points, each with its link.
    struct Cell {
        char32_t Code;
        int Link;
    };
    std::vector<Cell> cells;
    int link = -1;
    for (size_t pos = 0; pos < richText.size();) {
        if (richText[pos] == '<') {
            if (auto tag = ParseTag(richText, pos)) {
                if (tag->Name == "link") {
                    if (tag->Closing) {
                        link = -1;
                    } else {
                        // The index is taken before the append, so it names the new entry.
                        // Overwriting the current link is what closes an earlier one.
                        link = static_cast<int>(_links.size());
                        _links.emplace_back(tag->Value);
                    }
                }
                pos = tag->End;
                continue;
            }
        }
        const char32_t code = Utf8::Next(richText, pos);
        cells.push_back({code, link});
        Utf8::Append(_plain, code);
    }

    // Place them.
    int line = 0;
    int column = 0;
    // True after an automatic break, false after '\n'. Spaces at column 0 are dropped in the first
    // case and kept as indentation in the second.
    bool wrapped = false;
    const auto wrap = [&] {
        ++line;
        column = 0;
        wrapped = true;
    };
    for (size_t i = 0; i < cells.size();) {
        const char32_t code = cells[i].Code;
        if (code == '\n') {
            ++line;
            column = 0;
            wrapped = false;
            ++i;
            continue;
        }
        if (IsSpace(code)) {
            if (column >= _columns) {
                wrap();
            } else if (!(column == 0 && wrapped)) {
                _glyphs.push_back({code, line, column++, cells[i].Link});
            }
            ++i;
            continue;
        }
        size_t end = i;
        while (end < cells.size() && cells[end].Code != '\n' && !IsSpace(cells[end].Code)) ++end;
        const size_t length = end - i;
        // Without the column > 0 test, an overlong word at a line start would leave an empty line
        // behind. With 10 columns, a 5-letter word at column 6 needs 11 and moves down.
        if (column > 0 && static_cast<size_t>(column) + length > static_cast<size_t>(_columns)) wrap();
        for (; i < end; ++i) {
            if (column >= _columns) wrap();
            _glyphs.push_back({cells[i].Code, line, column++, cells[i].Link});
        }
        wrapped = false;
    }
    // A trailing '\n' counts as opening another line: "a\n" has two.
    _lineCount = cells.empty() ? 0 : line + 1;
}

std::optional<std::string> RichTextLayout::LinkAt(float x, float y) const {
    // Written as negated comparisons so that NaN is turned away too.
    if (!(x >= 0) || !(y >= 0) || !std::isfinite(x) || !std::isfinite(y)) return std::nullopt;
    const double column = std::floor(static_cast<double>(x) / _settings.CharWidth);
    const double line = std::floor(static_cast<double>(y) / _settings.LineHeight);
    // Compared as doubles before the casts, so a huge coordinate never reaches int.
    if (column >= _columns || line >= _lineCount) return std::nullopt;
    const int c = static_cast<int>(column);
    const int l = static_cast<int>(line);
    const auto it =
        std::lower_bound(_glyphs.begin(), _glyphs.end(), std::pair{l, c}, [](const Glyph& g, auto key) {
            return g.Line != key.first ? g.Line < key.first : g.Column < key.second;
        });
    // The search yields the first glyph at or after the cell. Dropped spaces and line ends leave
    // cells without a glyph, so the position must match exactly.
    if (it == _glyphs.end() || it->Line != l || it->Column != c || it->Link < 0) return std::nullopt;
    return _links[static_cast<size_t>(it->Link)];
}

}  // namespace Engine

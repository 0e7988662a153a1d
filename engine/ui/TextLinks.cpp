/*
 * Maps a screen point to a link by undoing the text's placement: screen pixels become own units
 * from the top-left corner, the alignment offsets are subtracted, and the layout grid is asked
 * what lies there. LayoutSettings supplies the cell size and wrap width, and LinkAt gives up when
 * it has none.
 */
#include "engine/ui/TextLinks.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace Engine {

std::optional<RichTextLayoutSettings> TextLinks::LayoutSettings(const Text& text) {
    const RectTransform* rt = text.rectTransform();
    if (!rt) return std::nullopt;
    const Rect own = rt->rect();
    const float size = static_cast<float>(text.BestFitSize());
    RichTextLayoutSettings settings;
    settings.CharWidth = 0.5f * size;
    settings.LineHeight = size * text.lineSpacing;
    settings.WrapWidth = own.width;
    auto usable = [](float v) { return std::isfinite(v) && v > 0; };
    if (!usable(settings.CharWidth) || !usable(settings.LineHeight) || !usable(settings.WrapWidth)) return std::nullopt;
    return settings;
}

std::optional<std::string> TextLinks::LinkAt(const Text& text, Vector2 screenPoint) {
    if (!text.supportRichText) return std::nullopt;
    const RectTransform* rt = text.rectTransform();
    if (!rt || !rt->ContainsScreenPoint(screenPoint)) return std::nullopt;
    const auto settings = LayoutSettings(text);
    if (!settings) return std::nullopt;
    const Vector2 scale = rt->ScreenScale();
    // Written as a negated test so that NaN is refused along with zero and negative scales, before
    // the divisions below.
    if (!(scale.x > 0) || !(scale.y > 0)) return std::nullopt;

    const Rect screen = rt->ScreenRect();
    const Rect own = rt->rect();
    // From the rectangle's top-left corner, in the text's own units.
    const float x = (screenPoint.x - screen.x) / scale.x;
    // Screen y grows upwards but lines are counted downwards, hence the distance from the top
    // edge.
    float y = (screen.yMax() - screenPoint.y) / scale.y;

    const RichTextLayout layout(text.text, *settings);
    const int alignment = static_cast<int>(text.alignment);
    // The enum is a 3 by 3 grid: MiddleRight is 5, so 5 % 3 = 2 gives 1 across and 5 / 3 = 1 gives
    // 0.5 down.
    const float horizontal = static_cast<float>(alignment % 3) / 2;  // left, centre, right
    const float vertical = static_cast<float>(alignment / 3) / 2;    // upper, middle, lower
    y -= (own.height - static_cast<float>(layout.LineCount()) * settings->LineHeight) * vertical;
    if (!(y >= 0)) return std::nullopt;
    const double line = std::floor(static_cast<double>(y) / settings->LineHeight);
    if (line >= layout.LineCount()) return std::nullopt;

    int cells = 0;  // the line's width in cells
    for (const auto& glyph : layout.Glyphs())
        if (glyph.Line == static_cast<int>(line)) cells = std::max(cells, glyph.Column + 1);
    // Each line is aligned by its own width, so the shift depends on the line that was hit.
    const float shift = (own.width - static_cast<float>(cells) * settings->CharWidth) * horizontal;
    return layout.LinkAt(x - shift, y);
}

}  // namespace Engine

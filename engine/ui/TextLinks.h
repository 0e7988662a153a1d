#pragma once
// Which link of a UI Text lies under a screen point. The text is laid out as RichTextLayout does
// (a monospace grid: cells half the font size wide and one line high), wrapped to the text's
// rectangle and placed there by its alignment. Root canvases cover the screen in every render
// mode, so a screen point needs no camera.
#include <optional>
#include <string>

#include "engine/core/Math.h"
#include "engine/text/RichTextLayout.h"

namespace Engine {

class Text;

class TextLinks {
public:
    TextLinks() = delete;

    // The grid the text is laid out on, in the text's own units; nothing when the text has no
    // rectangle or its size or line spacing leave no cell to hit.
    static std::optional<RichTextLayoutSettings> LayoutSettings(const Text& text);
    // The url of the link under the point (pixels from the screen's bottom-left), or nothing: the
    // point is outside the rectangle or over no link, or the text is not rich text.
    static std::optional<std::string> LinkAt(const Text& text, Vector2 screenPoint);
};

}  // namespace Engine

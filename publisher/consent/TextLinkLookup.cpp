/*
 * Finds the link under a click by laying the text out again on an approximate character grid and
 * asking that layout.
 */
#include "publisher/consent/TextLinkLookup.h"

#include <algorithm>

#include "engine/text/RichTextLayout.h"
#include "engine/ui/RectTransform.h"

namespace OrvendellGames::DataUsageConsent {

std::optional<std::string> TextLinkLookup::LinkAt(const Engine::Text& text, Engine::Vector2 screenPoint) {
    const Engine::RectTransform* rect = text.rectTransform();
    if (!rect) return std::nullopt;
    const Engine::Rect screen = rect->ScreenRect();
    if (!screen.Contains(screenPoint) || screen.width <= 0) return std::nullopt;
    // A font size below 1 counts as 1, so cells never shrink to nothing; size 20 gives cells 10
    // wide and 20 high.
    const float size = static_cast<float>(std::max(text.fontSize, 1));
    Engine::RichTextLayoutSettings settings;
    settings.CharWidth = size / 2;
    settings.LineHeight = size;
    settings.WrapWidth = screen.width;
    // With xMin 100 and yMax 300, a click at (130, 280) is looked up at (30, 20).
    Engine::RichTextLayout layout(text.text, settings);
    // The layout counts from the top-left corner, downwards.
    return layout.LinkAt(screenPoint.x - screen.xMin(), screen.yMax() - screenPoint.y);
}

}  // namespace OrvendellGames::DataUsageConsent

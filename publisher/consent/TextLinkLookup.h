#pragma once
// Which rich-text link of a UI text lies under a screen point: the text laid out on a grid of
// half its font size by its font size per cell, wrapped at its rectangle's width.
#include <optional>
#include <string>

#include "engine/core/Math.h"
#include "engine/ui/Text.h"

namespace OrvendellGames::DataUsageConsent {

class TextLinkLookup {
public:
    // The link id, or nothing outside the rectangle or off every link.
    static std::optional<std::string> LinkAt(const Engine::Text& text, Engine::Vector2 screenPoint);
};

}  // namespace OrvendellGames::DataUsageConsent

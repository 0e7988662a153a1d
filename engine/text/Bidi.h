#pragma once
// Right-to-left display text through GNU FriBidi: Arabic letters are joined into their
// presentation forms (with the lam-alef ligatures), mirrored brackets are swapped, and each
// line is reordered from logical (typing) order into the left-to-right order a renderer
// draws. Lines are split at '\n' (a "\r\n" pair keeps its '\r') and shaped independently.
#include <string>
#include <string_view>

namespace Engine {

enum class BaseDirection {
    Auto,         // from the first strong letter of each line; left-to-right when it has none
    LeftToRight,  // e.g. a Latin UI that quotes an Arabic name
    RightToLeft,
};

class Bidi {
public:
    // Logical UTF-8 text to display UTF-8 text. Invalid UTF-8 is shown as U+FFFD.
    // Throws std::runtime_error if FriBidi reports a failure (allocation).
    static std::string ToDisplay(std::string_view logical, BaseDirection direction = BaseDirection::Auto);
    // True when the text holds a right-to-left letter (Hebrew, Arabic, ...) or a right-to-left
    // embedding, override or isolate control: the cheap test before shaping UI strings.
    static bool HasRightToLeft(std::string_view text);
};

}  // namespace Engine

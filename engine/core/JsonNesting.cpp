/*
 * A single pass tracks open brackets outside strings without checking that their kinds match, and
 * the deepest count decides whether a text is refused.
 */
#include "engine/core/JsonNesting.h"

#include <string>

namespace Engine {

size_t JsonNestingDepth(std::string_view text) {
    size_t depth = 0;
    size_t deepest = 0;
    bool inString = false;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            // Skipping the escaped character keeps \" from ending the string.
            if (c == '\\') ++i;
            else if (c == '"') inString = false;
            continue;
        }
        if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            if (++depth > deepest) deepest = depth;
        } else if ((c == ']' || c == '}') && depth > 0) {
            // The depth > 0 test keeps a stray closer from wrapping the unsigned count.
            --depth;
        }
    }
    return deepest;
}

std::string JsonNestingError(std::string_view text) {
    // Depth 512 passes and 513 gives the error.
    if (JsonNestingDepth(text) <= kMaxJsonDepth) return {};
    return JsonNestingError();
}

std::string JsonNestingError() { return "JSON nests deeper than " + std::to_string(kMaxJsonDepth) + " levels"; }

}  // namespace Engine

#pragma once
// How deeply a JSON text nests its arrays and objects, counted over the text before any document
// is built: copying or writing a document recurses once per level, so a document nested past
// kMaxJsonDepth is refused where it is read instead of overflowing the stack later.
#include <cstddef>
#include <string>
#include <string_view>

namespace Engine {

inline constexpr size_t kMaxJsonDepth = 512;

// The deepest nesting of the text (strings skipped); malformed text is left to the parser.
size_t JsonNestingDepth(std::string_view text);

// Empty when the text nests no deeper than kMaxJsonDepth, else the error to report.
std::string JsonNestingError(std::string_view text);

}  // namespace Engine

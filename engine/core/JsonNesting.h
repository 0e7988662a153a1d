#pragma once
// How deeply a JSON text may nest its arrays and objects: copying or writing a document recurses
// once per level, so a document nested past kMaxJsonDepth is refused where it is read instead of
// overflowing the stack later. JsonDocument counts while it parses; a reader on nlohmann's own
// parse counts over the text first.
#include <cstddef>
#include <string>
#include <string_view>

namespace Engine {

inline constexpr size_t kMaxJsonDepth = 512;

// The deepest nesting of the text (strings skipped); malformed text is left to the parser.
size_t JsonNestingDepth(std::string_view text);

// Empty when the text nests no deeper than kMaxJsonDepth, else the error to report.
std::string JsonNestingError(std::string_view text);
// The error for a document found nesting deeper than kMaxJsonDepth while it is parsed.
std::string JsonNestingError();

}  // namespace Engine

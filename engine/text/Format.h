#pragma once
// .NET-style composite formatting: Format("{0} scored {1,6:N0} ({2:P1})", name, points, ratio).
//
// A format item is {index[,alignment][:specifier]}: index 0..999999 into the arguments; a
// positive alignment right-aligns the text in that many code points, a negative one
// left-aligns it (|alignment| < 1000000); the specifier (no braces inside) goes to the
// argument (see NumberFormat.h and DateFormat.h). Spaces may follow the index and surround
// the alignment. "{{" and "}}" write one brace.
//
// Arguments: any integer type, double, float, bool, char, std::string, std::string_view,
// const char* and Engine::DateTime. Without a culture everything is culture-invariant.
//
// Format throws FormatError for a malformed format (unclosed '{', stray '}', missing or
// oversized index or alignment, '{' inside a specifier), for an index past the last argument
// and for a specifier that does not fit its argument; it never reads past the arguments.
// FormatLenient never throws FormatError: a malformed or out-of-range item is written as the
// text it was (from its '{' to its '}', or up to the next '{' or the end when it has none),
// and a stray '}' is written as it is; for log lines, where losing the message is worse.
#include <array>
#include <span>
#include <string>
#include <string_view>

#include "engine/text/Culture.h"
#include "engine/text/FormatArg.h"
#include "engine/text/FormatError.h"

namespace Engine {

std::string FormatWith(const Culture& culture, std::string_view format, std::span<const FormatArg> args);
std::string FormatLenientWith(const Culture& culture, std::string_view format,
                              std::span<const FormatArg> args);

template <class... Args>
std::string Format(const Culture& culture, std::string_view format, const Args&... args) {
    const std::array<FormatArg, sizeof...(Args)> list{FormatArg(args)...};
    return FormatWith(culture, format, list);
}

template <class... Args>
std::string Format(std::string_view format, const Args&... args) {
    return Format(Culture::Invariant(), format, args...);
}

template <class... Args>
std::string FormatLenient(const Culture& culture, std::string_view format, const Args&... args) {
    const std::array<FormatArg, sizeof...(Args)> list{FormatArg(args)...};
    return FormatLenientWith(culture, format, list);
}

template <class... Args>
std::string FormatLenient(std::string_view format, const Args&... args) {
    return FormatLenient(Culture::Invariant(), format, args...);
}

}  // namespace Engine

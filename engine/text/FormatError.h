#pragma once
// Thrown by Format, NumberFormat and DateFormat for a malformed composite format (unclosed
// or stray brace, bad index or alignment, argument index past the arguments) or a format
// specifier that does not fit the value (e.g. "D" for a double, "X" for a date).
#include <stdexcept>
#include <string>

namespace Engine {

class FormatError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

}  // namespace Engine

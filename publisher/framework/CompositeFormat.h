#pragma once
// "{0}"-style composite formatting for log lines, and the text form of the values passed to it,
// both the engine's invariant formatting. Bad placeholders are written as they stand: a log line
// never throws and never reads past its arguments.
#include <charconv>
#include <exception>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/Reflect.h"

namespace OrvendellGames::Utilities {

using FormatArgs = std::vector<std::string>;

class CompositeFormat {
public:
    // "{n}" and "{n,align:spec}" take argument n, padded to the alignment (the format specifier is ignored, as
    // the arguments arrive as text); "{{" and "}}" are braces. A placeholder that is malformed or
    // names a missing argument is copied as text.
    static std::string Format(std::string_view format, const FormatArgs& args);

    // The engine's invariant text: shortest form that reads back the same in the value's own
    // type ("0", "2.5", "0.1", "1E+15", "1E-05").
    static std::string Number(double value);
    static std::string Number(float value);

    // "TypeName: what" of an exception; "Unknown exception" for a non-standard one.
    static std::string ExceptionText(std::exception_ptr exception);

    // The text form of a value: strings as they are, booleans "True"/"False", numbers in decimal,
    // enumerations by name (their number when unnamed).
    template <class T>
    static std::string ToText(const T& value) {
        using U = std::decay_t<T>;
        if constexpr (std::is_array_v<T>) {
            return std::string(std::string_view(value));
        } else if constexpr (std::is_same_v<U, bool>) {
            return value ? "True" : "False";
        } else if constexpr (std::is_same_v<U, char>) {
            return std::string(1, value);
        } else if constexpr (std::is_enum_v<U>) {
            return Engine::EnumToString(value);
        } else if constexpr (std::is_floating_point_v<U>) {
            if constexpr (std::is_same_v<U, float>)
                return Number(value);
            else
                return Number(static_cast<double>(value));
        } else if constexpr (std::is_integral_v<U>) {
            return std::to_string(value);
        } else if constexpr (std::is_same_v<U, const char*> || std::is_same_v<U, char*>) {
            return value ? std::string(value) : std::string();
        } else if constexpr (std::is_convertible_v<const U&, std::string_view>) {
            return std::string(std::string_view(value));
        } else {
            return value.ToString();
        }
    }

    template <class... A>
    static FormatArgs Args(const A&... values) {
        return FormatArgs{ToText(values)...};
    }
};

}  // namespace OrvendellGames::Utilities

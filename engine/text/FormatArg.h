#pragma once
// One argument of a composite format: a number, a string, a bool or a date-time, held by
// value or (strings) by view for the length of the Format call.
#include <concepts>
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>

#include "engine/core/DateTime.h"
#include "engine/text/Culture.h"

namespace Engine {

class FormatArg {
public:
    enum class Type { Signed, Unsigned, Double, Float, String, Bool, DateTime };

    // Every integer type except the character types; the width is kept for X and B.
    template <std::integral T>
    requires(!std::same_as<T, bool> && !std::same_as<T, char> && !std::same_as<T, wchar_t> &&
             !std::same_as<T, char8_t> && !std::same_as<T, char16_t> && !std::same_as<T, char32_t>)
        FormatArg(T value)
        : _bits(static_cast<int>(sizeof(T) * 8)) {
        if constexpr (std::is_signed_v<T>) {
            _type = Type::Signed;
            _signed = value;
        } else {
            _type = Type::Unsigned;
            _unsigned = value;
        }
    }
    FormatArg(double value) : _type(Type::Double), _double(value) {}
    FormatArg(float value) : _type(Type::Float), _float(value) {}
    FormatArg(bool value) : _type(Type::Bool), _bool(value) {}
    FormatArg(char value) : _type(Type::String), _char(value), _isChar(true) {}
    FormatArg(std::string_view value) : _type(Type::String), _string(value) {}
    FormatArg(const std::string& value) : _type(Type::String), _string(value) {}
    // A null pointer formats as empty text.
    FormatArg(const char* value) : _type(Type::String), _string(value ? value : "") {}
    FormatArg(const DateTime& value) : _type(Type::DateTime), _dateTime(value) {}

    Type GetType() const { return _type; }

    // The value as text under a format specifier (the part after ':' in "{0:N2}"). Strings
    // and bools ("True"/"False") ignore the specifier. Throws FormatError for a specifier
    // that does not fit the value.
    std::string ToString(std::string_view spec = {}, const Culture& culture = Culture::Invariant()) const;

private:
    Type _type = Type::Signed;
    int _bits = 64;
    int64_t _signed = 0;
    uint64_t _unsigned = 0;
    double _double = 0;
    float _float = 0;
    bool _bool = false;
    char _char = 0;
    bool _isChar = false;
    std::string_view _string;
    DateTime _dateTime;
};

}  // namespace Engine

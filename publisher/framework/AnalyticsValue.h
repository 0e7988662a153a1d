#pragma once
// One parameter value of an analytics event: a 32- or 64-bit integer (signed or not), a float,
// a double, a bool, a string, or null. Each keeps its own type, so a back end can send it as
// the type it was given; ToString is its text for logs.
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <variant>

#include "engine/core/Dictionary.h"

namespace OrvendellGames::Utilities {

class AnalyticsValue {
public:
    // Alternatives in the order of Kind.
    using Storage = std::variant<std::monostate, int32_t, uint32_t, int64_t, uint64_t, float, double, bool, std::string>;
    enum class Kind { Null, Int32, UInt32, Int64, UInt64, Float, Double, Bool, String };

    AnalyticsValue() = default;
    AnalyticsValue(std::nullptr_t) {}
    // Integers of up to 32 bits become Int32 or UInt32, wider ones Int64 or UInt64.
    template <std::integral T>
        requires(!std::same_as<T, bool> && !std::same_as<T, char> && !std::same_as<T, char8_t> &&
                 !std::same_as<T, char16_t> && !std::same_as<T, char32_t> && !std::same_as<T, wchar_t>)
    AnalyticsValue(T value) {
        if constexpr (std::is_signed_v<T>) {
            if constexpr (sizeof(T) <= 4)
                _value.emplace<int32_t>(value);
            else
                _value.emplace<int64_t>(value);
        } else {
            if constexpr (sizeof(T) <= 4)
                _value.emplace<uint32_t>(value);
            else
                _value.emplace<uint64_t>(value);
        }
    }
    AnalyticsValue(float value) : _value(value) {}
    AnalyticsValue(double value) : _value(value) {}
    AnalyticsValue(bool value) : _value(value) {}
    AnalyticsValue(std::string value) : _value(std::move(value)) {}
    AnalyticsValue(std::string_view value) : _value(std::string(value)) {}
    // A null pointer is the null value, not an empty string.
    AnalyticsValue(const char* value) {
        if (value) _value = std::string(value);
    }

    Kind GetKind() const { return static_cast<Kind>(_value.index()); }
    bool IsNull() const { return GetKind() == Kind::Null; }
    const Storage& Value() const { return _value; }
    // The value when it holds exactly T, else null.
    template <class T>
    const T* Get() const {
        return std::get_if<T>(&_value);
    }

    // Numbers as the engine's invariant text, bools "True"/"False", strings as they are, null
    // "null".
    std::string ToString() const;

    friend bool operator==(const AnalyticsValue&, const AnalyticsValue&) = default;

private:
    Storage _value;
};

// An event's parameters by name, in the order they were added.
using AnalyticsParameters = Engine::Dictionary<std::string, AnalyticsValue>;

}  // namespace OrvendellGames::Utilities

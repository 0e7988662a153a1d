#pragma once
// A remote value as the cache stores it: null, bool, an integer, a floating-point number or a
// string (structured values travel as JSON text).
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <utility>

#include "platform/nrbf/Value.h"

namespace OrvendellGames::SolvaneModule {

using RemoteValue = Platform::Nrbf::Value;

// The kind of a bound field, as a provider converts its value for it. Structured covers every
// field that travels as JSON text (the JSON parser, or a kind that has no plain value form).
enum class RemoteFieldType { Bool, Int8, UInt8, Int16, UInt16, Int32, UInt32, Int64, UInt64, Float, Double, String, Enum, Structured };

// Text for logs and the debug view: numbers and bools by their text form, strings as they are,
// null as "null".
std::string RemoteValueText(const RemoteValue& value);

// A provider's 64-bit integer or double for a narrower field: of the field's kind when it fits,
// else left wide, so the module refuses it as out of range instead of taking a wrapped value.
template <class T>
RemoteValue NarrowInteger(int64_t value) {
    return std::in_range<T>(value) ? RemoteValue(static_cast<T>(value)) : RemoteValue(value);
}
inline RemoteValue NarrowFloat(double value) {
    if (std::isfinite(value) && std::fabs(value) > std::numeric_limits<float>::max()) return RemoteValue(value);
    return RemoteValue(static_cast<float>(value));
}

}  // namespace OrvendellGames::SolvaneModule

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

// A provider's value for a field of the given kind, through its typed reads: a bool, a 64-bit
// integer (narrowed as above; enumerations stay 64-bit), a double (a float field narrowed) or
// text (also for structured fields). Only the read the kind needs is called.
template <class ReadBool, class ReadLong, class ReadDouble, class ReadString>
RemoteValue ReadAs(RemoteFieldType type, ReadBool readBool, ReadLong readLong, ReadDouble readDouble,
                   ReadString readString) {
    switch (type) {
        case RemoteFieldType::Bool: return RemoteValue(readBool());
        case RemoteFieldType::Int8: return NarrowInteger<int8_t>(readLong());
        case RemoteFieldType::UInt8: return NarrowInteger<uint8_t>(readLong());
        case RemoteFieldType::Int16: return NarrowInteger<int16_t>(readLong());
        case RemoteFieldType::UInt16: return NarrowInteger<uint16_t>(readLong());
        case RemoteFieldType::Int32: return NarrowInteger<int32_t>(readLong());
        case RemoteFieldType::UInt32: return NarrowInteger<uint32_t>(readLong());
        case RemoteFieldType::Int64:
        case RemoteFieldType::Enum: return RemoteValue(static_cast<int64_t>(readLong()));
        case RemoteFieldType::UInt64: return NarrowInteger<uint64_t>(readLong());
        case RemoteFieldType::Float: return NarrowFloat(readDouble());
        case RemoteFieldType::Double: return RemoteValue(static_cast<double>(readDouble()));
        case RemoteFieldType::String:
        case RemoteFieldType::Structured: break;
    }
    return RemoteValue(readString());
}

}  // namespace OrvendellGames::SolvaneModule

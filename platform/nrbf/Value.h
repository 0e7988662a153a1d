#pragma once
// One value of an object graph: null, a primitive, a string, a date-time, a time span, a
// record (class instance) or an array. Records and arrays are shared nodes: the writer writes a
// node reached twice once and refers to it, the reader gives every reference the same node.
// Graphs must be acyclic (the reader rejects cycles).
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>

#include "engine/core/DateTime.h"
#include "platform/nrbf/MemberType.h"

namespace Platform::Nrbf {

struct Record;
struct Array;
using RecordPtr = std::shared_ptr<Record>;
using ArrayPtr = std::shared_ptr<Array>;

// In the order of Value::Storage.
enum class ValueKind : uint8_t {
    Null,
    Boolean,
    Byte,
    SByte,
    Int16,
    UInt16,
    Int32,
    UInt32,
    Int64,
    UInt64,
    Single,
    Double,
    String,
    DateTime,
    TimeSpan,
    Record,
    Array,
};

const char* KindName(ValueKind kind);

class Value {
public:
    using Storage = std::variant<std::monostate, bool, uint8_t, int8_t, int16_t, uint16_t, int32_t, uint32_t,
                                 int64_t, uint64_t, float, double, std::string, Engine::DateTime,
                                 Engine::TimeSpan, RecordPtr, ArrayPtr>;

    Value() = default;
    Value(std::nullptr_t) {}
    Value(bool v) : _storage(v) {}
    Value(uint8_t v) : _storage(v) {}
    Value(int8_t v) : _storage(v) {}
    Value(int16_t v) : _storage(v) {}
    Value(uint16_t v) : _storage(v) {}
    Value(int32_t v) : _storage(v) {}
    Value(uint32_t v) : _storage(v) {}
    Value(int64_t v) : _storage(v) {}
    Value(uint64_t v) : _storage(v) {}
    Value(float v) : _storage(v) {}
    Value(double v) : _storage(v) {}
    Value(std::string v) : _storage(std::move(v)) {}
    Value(std::string_view v) : _storage(std::string(v)) {}
    Value(const char* v) : _storage(std::string(v)) {}
    Value(Engine::DateTime v) : _storage(v) {}
    Value(Engine::TimeSpan v) : _storage(v) {}
    Value(RecordPtr v);  // a null pointer gives a null value
    Value(ArrayPtr v);

    // The zero of a supported primitive type (false, 0, 0.0, tick 0); NrbfError otherwise.
    static Value DefaultOf(PrimitiveType type);

    ValueKind Kind() const { return static_cast<ValueKind>(_storage.index()); }
    bool IsNull() const { return Kind() == ValueKind::Null; }
    // The primitive type of a primitive value (Boolean .. TimeSpan), else nullopt.
    std::optional<PrimitiveType> Primitive() const;

    template <class T>
    bool Is() const {
        return std::holds_alternative<T>(_storage);
    }
    template <class T>
    const T* TryGet() const {
        return std::get_if<T>(&_storage);
    }
    // The value as T (one of Storage's types); NrbfError when it holds another type.
    template <class T>
    const T& Get() const {
        if (const T* v = std::get_if<T>(&_storage)) return *v;
        ThrowKind(static_cast<ValueKind>(IndexOf<T>()));
    }
    // The record or array node; NrbfError when the value is not one.
    Record& AsRecord() const;
    Array& AsArray() const;
    const std::string& AsString() const { return Get<std::string>(); }

    const Storage& Raw() const { return _storage; }

    // Deep comparison of contents. Date-times compare ticks and kind; NaN equals NaN bit for bit;
    // records compare type, library and members, not IsValueType (a layout choice).
    friend bool operator==(const Value& a, const Value& b);

private:
    template <class T, size_t I = 0>
    static constexpr size_t IndexOf() {
        static_assert(I < std::variant_size_v<Storage>, "not a value type");
        if constexpr (std::is_same_v<T, std::variant_alternative_t<I, Storage>>)
            return I;
        else
            return IndexOf<T, I + 1>();
    }
    [[noreturn]] void ThrowKind(ValueKind expected) const;

    Storage _storage;
};

}  // namespace Platform::Nrbf

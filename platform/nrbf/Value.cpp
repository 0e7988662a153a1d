/*
 * Implements the parts of Value that need the full Record and Array types or a switch over the
 * kinds. The kind is the index of the active alternative in the storage, so ValueKind, Storage and
 * the name table here must keep the same order. Equality recurses through records and arrays by
 * way of operator==, with the helpers below covering bitwise floats and record contents.
 */
#include "platform/nrbf/Value.h"

#include <cstring>

#include "platform/nrbf/NrbfError.h"
#include "platform/nrbf/Record.h"

namespace Platform::Nrbf {

const char* KindName(ValueKind kind) {
    // Indexed by ValueKind: a new kind needs its name at the same position, or later names shift.
    static const char* names[] = {"null",   "Boolean",  "Byte",     "SByte",  "Int16",  "UInt16",
                                  "Int32",  "UInt32",   "Int64",    "UInt64", "Single", "Double",
                                  "String", "DateTime", "TimeSpan", "record", "array"};
    const auto index = static_cast<size_t>(kind);
    return index < std::size(names) ? names[index] : "?";
}

Value::Value(RecordPtr v) {
    // A null pointer leaves the storage in its default null state, so a record value built here
    // has a node to dereference. Moving from a value empties its pointer but keeps its kind, so it
    // must be reassigned before it is read as a record again.
    if (v) _storage = std::move(v);
}

Value::Value(ArrayPtr v) {
    if (v) _storage = std::move(v);
}

// Date-times and time spans count as primitives here; null, strings, records and arrays do not.
std::optional<PrimitiveType> Value::Primitive() const {
    switch (Kind()) {
        case ValueKind::Boolean:
            return PrimitiveType::Boolean;
        case ValueKind::Byte:
            return PrimitiveType::Byte;
        case ValueKind::SByte:
            return PrimitiveType::SByte;
        case ValueKind::Int16:
            return PrimitiveType::Int16;
        case ValueKind::UInt16:
            return PrimitiveType::UInt16;
        case ValueKind::Int32:
            return PrimitiveType::Int32;
        case ValueKind::UInt32:
            return PrimitiveType::UInt32;
        case ValueKind::Int64:
            return PrimitiveType::Int64;
        case ValueKind::UInt64:
            return PrimitiveType::UInt64;
        case ValueKind::Single:
            return PrimitiveType::Single;
        case ValueKind::Double:
            return PrimitiveType::Double;
        case ValueKind::DateTime:
            return PrimitiveType::DateTime;
        case ValueKind::TimeSpan:
            return PrimitiveType::TimeSpan;
        default:
            return std::nullopt;
    }
}

Value Value::DefaultOf(PrimitiveType type) {
    switch (type) {
        case PrimitiveType::Boolean:
            return Value(false);
        case PrimitiveType::Byte:
            // The typed zero selects the storage alternative: a bare 0 would produce an Int32
            // value instead of a Byte.
            return Value(uint8_t{0});
        case PrimitiveType::SByte:
            return Value(int8_t{0});
        case PrimitiveType::Int16:
            return Value(int16_t{0});
        case PrimitiveType::UInt16:
            return Value(uint16_t{0});
        case PrimitiveType::Int32:
            return Value(int32_t{0});
        case PrimitiveType::UInt32:
            return Value(uint32_t{0});
        case PrimitiveType::Int64:
            return Value(int64_t{0});
        case PrimitiveType::UInt64:
            return Value(uint64_t{0});
        case PrimitiveType::Single:
            return Value(0.0f);
        case PrimitiveType::Double:
            return Value(0.0);
        case PrimitiveType::DateTime:
            return Value(Engine::DateTime{});
        case PrimitiveType::TimeSpan:
            return Value(Engine::TimeSpan{});
        default:
            throw NrbfError("unsupported primitive type " + std::to_string(static_cast<int>(type)));
    }
}

// Get throws on another kind, null included, before the dereference. The method is const but the
// node is shared and mutable, so a change made through the result shows in every value that refers
// to the same node.
Record& Value::AsRecord() const {
    return *Get<RecordPtr>();
}

Array& Value::AsArray() const {
    return *Get<ArrayPtr>();
}

// Get passes the index of the requested type as the expected kind. Asking an int32_t value for
// std::string, index 12, reports "value is Int32, not String".
void Value::ThrowKind(ValueKind expected) const {
    throw NrbfError(std::string("value is ") + KindName(Kind()) + ", not " + KindName(expected));
}

namespace {

template <class T>
bool SameBits(T a, T b) {
    // Comparing bytes makes a NaN equal to an identical NaN, but 0.0 and -0.0 differ.
    return std::memcmp(&a, &b, sizeof(T)) == 0;
}

// Members are compared by position, so the same members in another order make the records unequal.
bool SameRecord(const Record& a, const Record& b) {
    if (a.TypeName != b.TypeName || a.LibraryName != b.LibraryName || a.Members.size() != b.Members.size())
        return false;
    for (size_t i = 0; i < a.Members.size(); ++i) {
        const Member& x = a.Members[i];
        const Member& y = b.Members[i];
        if (x.Name != y.Name || !(x.Type == y.Type) || !(x.Value == y.Value)) return false;
    }
    return true;
}

}  // namespace

bool operator==(const Value& a, const Value& b) {
    // No numeric conversion takes place: an Int32 1 and an Int64 1 are unequal. The check also
    // guarantees that the Get calls on b below cannot throw.
    if (a.Kind() != b.Kind()) return false;
    switch (a.Kind()) {
        case ValueKind::Single:
            return SameBits(a.Get<float>(), b.Get<float>());
        case ValueKind::Double:
            return SameBits(a.Get<double>(), b.Get<double>());
        case ValueKind::DateTime: {
            const auto& x = a.Get<Engine::DateTime>();
            const auto& y = b.Get<Engine::DateTime>();
            return x.Ticks == y.Ticks && x.Kind == y.Kind;
        }
        case ValueKind::Record: {
            const RecordPtr& x = a.Get<RecordPtr>();
            const RecordPtr& y = b.Get<RecordPtr>();
            // The same node on both sides is equal without walking its contents. Distinct nodes
            // are compared recursively, to a depth that follows the nesting of the graph.
            return x == y || SameRecord(*x, *y);
        }
        case ValueKind::Array: {
            const ArrayPtr& x = a.Get<ArrayPtr>();
            const ArrayPtr& y = b.Get<ArrayPtr>();
            // The vector comparison checks the lengths first, then calls this operator for each
            // pair of items.
            return x == y || (x->ElementType == y->ElementType && x->Items == y->Items);
        }
        default:
            // Null, Boolean, integers, strings and time spans use the variant's own comparison.
            return a.Raw() == b.Raw();
    }
}

}  // namespace Platform::Nrbf

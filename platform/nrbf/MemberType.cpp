/*
 * Derives declared types from primitives, records, element types and values, and decides which
 * values a declared type can hold. Accepts is the check that the collection builders and the
 * stream reader apply to what they store. IsSupported and SizeOf must cover the same primitives,
 * because the reader validates a type with the first and then relies on the second for its size.
 */
#include "platform/nrbf/MemberType.h"

#include "platform/nrbf/NrbfError.h"
#include "platform/nrbf/Record.h"
#include "platform/nrbf/TypeNames.h"

namespace Platform::Nrbf {

// Also takes numbers that no enumerator names: the reader casts a raw byte to the enum and asks
// here, and such a byte falls to the default and gives false.
bool IsSupported(PrimitiveType type) {
    switch (type) {
        case PrimitiveType::Boolean:
        case PrimitiveType::Byte:
        case PrimitiveType::SByte:
        case PrimitiveType::Int16:
        case PrimitiveType::UInt16:
        case PrimitiveType::Int32:
        case PrimitiveType::UInt32:
        case PrimitiveType::Int64:
        case PrimitiveType::UInt64:
        case PrimitiveType::Single:
        case PrimitiveType::Double:
        case PrimitiveType::DateTime:
        case PrimitiveType::TimeSpan:
            return true;
        default:
            return false;
    }
}

// The reader multiplies this by an array's length to test the remaining input, so 10 Int32 items
// ask for 40 bytes. A DateTime is one 8-byte word holding ticks and kind together.
size_t SizeOf(PrimitiveType type) {
    switch (type) {
        case PrimitiveType::Boolean:
        case PrimitiveType::Byte:
        case PrimitiveType::SByte:
            return 1;
        case PrimitiveType::Int16:
        case PrimitiveType::UInt16:
            return 2;
        case PrimitiveType::Int32:
        case PrimitiveType::UInt32:
        case PrimitiveType::Single:
            return 4;
        case PrimitiveType::Int64:
        case PrimitiveType::UInt64:
        case PrimitiveType::Double:
        case PrimitiveType::DateTime:
        case PrimitiveType::TimeSpan:
            return 8;
        default:
            throw NrbfError("unsupported primitive type " + std::to_string(static_cast<int>(type)));
    }
}

MemberType MemberType::ClassIn(std::string typeName, std::string libraryName) {
    // An empty library name means the system library, so ForRecord and ArrayOf can pass theirs on
    // without looking at the kind.
    return libraryName.empty() ? SystemClass(std::move(typeName))
                               : Class(std::move(typeName), std::move(libraryName));
}

MemberType MemberType::Nullable(PrimitiveType type) {
    // Describes the declaration only; the value stays a bare primitive or null, and Accepts allows
    // both for a class type.
    return SystemClass(
        TypeNames::Generic("System.Nullable`1", {TypeNames::Qualified(TypeNames::OfPrimitive(type), {})}));
}

MemberType MemberType::ForRecord(const Record& record) {
    return ClassIn(record.TypeName, record.LibraryName);
}

MemberType MemberType::ArrayOf(const MemberType& element) {
    switch (element.Kind) {
        case BinaryType::Primitive:
            return PrimitiveArray(element.Primitive);
        case BinaryType::String:
            return StringArray();
        case BinaryType::Object:
            return ObjectArray();
        case BinaryType::SystemClass:
        case BinaryType::Class:
            // Class arrays have no binary type of their own, so the array is declared as a class
            // named "Foo[]" in the element's library.
            return ClassIn(element.TypeName + "[]", element.LibraryName);
        default:
            throw NrbfError("arrays of arrays are not supported");
    }
}

MemberType MemberType::ForValue(const Value& value) {
    if (auto primitive = value.Primitive()) return Of(*primitive);
    switch (value.Kind()) {
        case ValueKind::String:
            return String();
        case ValueKind::Record:
            return ForRecord(value.AsRecord());
        case ValueKind::Array:
            return ArrayOf(value.AsArray().ElementType);
        default:
            return Object();
    }
}

bool MemberType::Accepts(const Value& value) const {
    // Exact match without widening: an Int32 member refuses an Int64. A value that is not a
    // primitive yields an empty optional, which equals no type, so null is refused too.
    if (Kind == BinaryType::Primitive) return value.Primitive() == Primitive;
    if (value.IsNull() || Kind == BinaryType::Object) return true;
    switch (Kind) {
        case BinaryType::String:
            return value.Kind() == ValueKind::String;
        case BinaryType::SystemClass:
        case BinaryType::Class:  // a record, an array of classes, or a nullable's boxed primitive
            // Class names are not compared, so a record of a derived class fits a member declared
            // as its base.
            return value.Kind() == ValueKind::Record || value.Kind() == ValueKind::Array ||
                   value.Primitive().has_value();
        case BinaryType::ObjectArray:
            return value.Kind() == ValueKind::Array && value.AsArray().ElementType.Kind == BinaryType::Object;
        case BinaryType::StringArray:
            return value.Kind() == ValueKind::Array && value.AsArray().ElementType.Kind == BinaryType::String;
        case BinaryType::PrimitiveArray:
            return value.Kind() == ValueKind::Array && value.AsArray().ElementType == Of(Primitive);
        default:
            return false;
    }
}

}  // namespace Platform::Nrbf

#pragma once
// The declared type of a member or of array elements: a binary type plus, where the format
// carries one, a primitive type or a class name (and for user classes, their library).
#include <cstdint>
#include <optional>
#include <string>

namespace Platform::Nrbf {

class Value;
struct Record;

enum class BinaryType : uint8_t {
    Primitive = 0,
    String = 1,
    Object = 2,
    SystemClass = 3,  // a class of the system library (mscorlib)
    Class = 4,        // a class of a named library
    ObjectArray = 5,
    StringArray = 6,
    PrimitiveArray = 7,
};

enum class PrimitiveType : uint8_t {
    None = 0,
    Boolean = 1,
    Byte = 2,
    Char = 3,     // not supported
    Decimal = 5,  // not supported
    Double = 6,
    Int16 = 7,
    Int32 = 8,
    Int64 = 9,
    SByte = 10,
    Single = 11,
    TimeSpan = 12,
    DateTime = 13,
    UInt16 = 14,
    UInt32 = 15,
    UInt64 = 16,
    Null = 17,
    String = 18,
};

// True for the primitive types values can hold (Char, Decimal, Null and String are not).
bool IsSupported(PrimitiveType type);
// Encoded size in bytes of a supported primitive type.
size_t SizeOf(PrimitiveType type);

struct MemberType {
    BinaryType Kind = BinaryType::Object;
    PrimitiveType Primitive = PrimitiveType::None;  // Primitive and PrimitiveArray
    std::string TypeName;                           // SystemClass and Class: full type name
    std::string LibraryName;                        // Class: the library's full name

    static MemberType Of(PrimitiveType type) { return {BinaryType::Primitive, type, {}, {}}; }
    static MemberType String() { return {BinaryType::String, PrimitiveType::None, {}, {}}; }
    static MemberType Object() { return {BinaryType::Object, PrimitiveType::None, {}, {}}; }
    static MemberType SystemClass(std::string typeName) {
        return {BinaryType::SystemClass, PrimitiveType::None, std::move(typeName), {}};
    }
    static MemberType Class(std::string typeName, std::string libraryName) {
        return {BinaryType::Class, PrimitiveType::None, std::move(typeName), std::move(libraryName)};
    }
    // A class of the system library when libraryName is empty, else of that library.
    static MemberType ClassIn(std::string typeName, std::string libraryName);
    static MemberType PrimitiveArray(PrimitiveType type) {
        return {BinaryType::PrimitiveArray, type, {}, {}};
    }
    static MemberType StringArray() { return {BinaryType::StringArray, PrimitiveType::None, {}, {}}; }
    static MemberType ObjectArray() { return {BinaryType::ObjectArray, PrimitiveType::None, {}, {}}; }
    // Nullable<T> of a primitive: a system class whose value is the primitive (boxed) or null.
    static MemberType Nullable(PrimitiveType type);
    // The member type of a record's own class.
    static MemberType ForRecord(const Record& record);
    // The member type of an array whose elements have the given type: Int32 -> Int32[]
    // (PrimitiveArray), String -> String[], Object -> Object[], a class Foo -> class "Foo[]".
    static MemberType ArrayOf(const MemberType& element);
    // The natural declared type of a value: its primitive, String, its record's class, its
    // array's type, or Object for null.
    static MemberType ForValue(const Value& value);

    // Whether a member of this type can hold the value (null fits every non-primitive type).
    bool Accepts(const Value& value) const;

    friend bool operator==(const MemberType&, const MemberType&) = default;
};

}  // namespace Platform::Nrbf

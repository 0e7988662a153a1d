/*
 * Composes type-name strings from small parts. OfPrimitive supplies bare names, the two Qualified
 * overloads append a library to them, and Generic wraps names that are already qualified, so a
 * generic argument goes through Qualified first.
 */
#include "platform/nrbf/TypeNames.h"

#include "platform/nrbf/NrbfError.h"

namespace Platform::Nrbf {

std::string TypeNames::OfPrimitive(PrimitiveType type) {
    switch (type) {
        case PrimitiveType::Boolean:
            return "System.Boolean";
        case PrimitiveType::Byte:
            return "System.Byte";
        case PrimitiveType::SByte:
            return "System.SByte";
        case PrimitiveType::Int16:
            return "System.Int16";
        case PrimitiveType::UInt16:
            return "System.UInt16";
        case PrimitiveType::Int32:
            return "System.Int32";
        case PrimitiveType::UInt32:
            return "System.UInt32";
        case PrimitiveType::Int64:
            return "System.Int64";
        case PrimitiveType::UInt64:
            return "System.UInt64";
        case PrimitiveType::Single:
            return "System.Single";
        case PrimitiveType::Double:
            return "System.Double";
        case PrimitiveType::DateTime:
            return "System.DateTime";
        case PrimitiveType::TimeSpan:
            return "System.TimeSpan";
        default:
            throw NrbfError("unsupported primitive type " + std::to_string(static_cast<int>(type)));
    }
}

std::string TypeNames::Qualified(std::string_view typeName, std::string_view libraryName) {
    std::string out(typeName);
    out += ", ";
    out += libraryName.empty() ? SystemLibrary : libraryName;
    return out;
}

// Maps the member type to a name and a library, then leaves the joining to the two-argument
// overload. Only Class uses its own LibraryName; the other kinds pass an empty one and so get the
// system library. For arrays the brackets belong to the type name and come before the library, as
// in "System.Int32[], mscorlib, ...".
std::string TypeNames::Qualified(const MemberType& type) {
    switch (type.Kind) {
        case BinaryType::Primitive:
            return Qualified(OfPrimitive(type.Primitive), {});
        case BinaryType::String:
            return Qualified("System.String", {});
        case BinaryType::Object:
            return Qualified("System.Object", {});
        case BinaryType::SystemClass:
            return Qualified(type.TypeName, {});
        case BinaryType::Class:
            return Qualified(type.TypeName, type.LibraryName);
        case BinaryType::ObjectArray:
            return Qualified("System.Object[]", {});
        case BinaryType::StringArray:
            return Qualified("System.String[]", {});
        case BinaryType::PrimitiveArray:
            return Qualified(OfPrimitive(type.Primitive) + "[]", {});
    }
    // Reached only when Kind holds none of the values listed above.
    throw NrbfError("bad binary type");
}

// Each argument needs its own brackets because a qualified name contains commas itself. Two
// arguments A and B give "Name[[A],[B]]"; an empty list gives "Name[]", which reads like an array
// name.
std::string TypeNames::Generic(std::string_view genericName,
                               std::initializer_list<std::string> qualifiedArguments) {
    std::string out(genericName);
    out += '[';
    bool first = true;
    for (const std::string& argument : qualifiedArguments) {
        if (!first) out += ',';
        first = false;
        out += '[';
        out += argument;
        out += ']';
    }
    out += ']';
    return out;
}

}  // namespace Platform::Nrbf

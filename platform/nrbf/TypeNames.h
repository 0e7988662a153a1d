#pragma once
// Type and library names as .NET writes them.
#include <initializer_list>
#include <string>
#include <string_view>

#include "platform/nrbf/MemberType.h"

namespace Platform::Nrbf {

class TypeNames {
public:
    // The system library's full name, as the .NET Framework 4 runtime writes it.
    static constexpr std::string_view SystemLibrary =
        "mscorlib, Version=4.0.0.0, Culture=neutral, PublicKeyToken=b77a5c561934e089";

    // "System.Int32" for Int32 and so on; NrbfError for an unsupported type.
    static std::string OfPrimitive(PrimitiveType type);
    // "Type, Library", the system library standing for an empty library name.
    static std::string Qualified(std::string_view typeName, std::string_view libraryName);
    // The assembly-qualified name of a member type, as it appears as a generic argument.
    static std::string Qualified(const MemberType& type);
    // "Name[[arg1],[arg2]]" from a generic type's name ("System.Collections.Generic.List`1")
    // and assembly-qualified arguments.
    static std::string Generic(std::string_view genericName,
                               std::initializer_list<std::string> qualifiedArguments);
};

}  // namespace Platform::Nrbf

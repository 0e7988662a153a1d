#pragma once
// A class instance of the graph: its full type name, its library (empty for the system
// library), and its serialized members in order. Higher layers map their own classes to and
// from records by name; the writer and reader choose the record kinds.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/nrbf/MemberType.h"
#include "platform/nrbf/Value.h"

namespace Platform::Nrbf {

struct Member {
    std::string Name;
    MemberType Type;
    Nrbf::Value Value;
};

struct Record {
    std::string TypeName;
    std::string LibraryName;  // empty: the system library
    // A struct: written inline where its declared type is its own, as .NET nests value types;
    // in an Object member it is written by reference like a class. The reader sets it for
    // records it found inline.
    bool IsValueType = false;
    std::vector<Member> Members;

    static RecordPtr Make(std::string typeName, std::string libraryName = {}, bool isValueType = false);

    // Appends a member; the second form declares the value's natural type (MemberType::ForValue).
    Record& Add(std::string name, MemberType type, Nrbf::Value value);
    Record& Add(std::string name, Nrbf::Value value);

    const Member* FindMember(std::string_view name) const;
    const Nrbf::Value* Find(std::string_view name) const;
    Nrbf::Value* Find(std::string_view name);
    // The member's value; NrbfError when the record has no such member.
    const Nrbf::Value& Get(std::string_view name) const;
};

struct Array {
    MemberType ElementType;  // Primitive, String, Object, SystemClass or Class
    std::vector<Value> Items;

    static ArrayPtr Make(MemberType elementType, std::vector<Value> items = {});
};

}  // namespace Platform::Nrbf

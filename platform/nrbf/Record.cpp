/*
 * Builds record and array nodes and finds members by name. Add returns the record so that calls
 * chain. The lookups scan Members from the front, so the order of Add calls also decides which
 * member a repeated name finds.
 */
#include "platform/nrbf/Record.h"

#include "platform/nrbf/NrbfError.h"

namespace Platform::Nrbf {

RecordPtr Record::Make(std::string typeName, std::string libraryName, bool isValueType) {
    auto record = std::make_shared<Record>();
    record->TypeName = std::move(typeName);
    record->LibraryName = std::move(libraryName);
    record->IsValueType = isValueType;
    return record;
}

Record& Record::Add(std::string name, MemberType type, Nrbf::Value value) {
    // Duplicate names are kept. Growing the vector can move its elements, so a pointer from an
    // earlier Find or FindMember must not be used after an Add.
    Members.push_back({std::move(name), std::move(type), std::move(value)});
    return *this;
}

Record& Record::Add(std::string name, Nrbf::Value value) {
    // The type has to be derived before the value is moved from below.
    MemberType type = MemberType::ForValue(value);
    return Add(std::move(name), std::move(type), std::move(value));
}

const Member* Record::FindMember(std::string_view name) const {
    for (const Member& m : Members)
        if (m.Name == name) return &m;
    return nullptr;
}

const Value* Record::Find(std::string_view name) const {
    const Member* m = FindMember(name);
    return m ? &m->Value : nullptr;
}

Value* Record::Find(std::string_view name) {
    for (Member& m : Members)
        if (m.Name == name) return &m.Value;
    return nullptr;
}

const Value& Record::Get(std::string_view name) const {
    if (const Value* v = Find(name)) return *v;
    throw NrbfError(TypeName + " has no member " + std::string(name));
}

ArrayPtr Array::Make(MemberType elementType, std::vector<Value> items) {
    auto array = std::make_shared<Array>();
    array->ElementType = std::move(elementType);
    array->Items = std::move(items);
    return array;
}

}  // namespace Platform::Nrbf

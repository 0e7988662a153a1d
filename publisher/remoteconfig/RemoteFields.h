#pragma once
// The marked fields of a configuration, through its one field list: listed in declaration order
// with their values in cache form, and assigned one at a time from a remote value.
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Reflect.h"
#include "publisher/remoteconfig/RemoteConfigRef.h"
#include "publisher/remoteconfig/RemoteValue.h"

namespace OrvendellGames::SolvaneModule {

// A value that does not fit its field (another kind, out of range, null for a number, JSON text
// that does not read).
class RemoteAssignError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct MarkedField {
    size_t Index = 0;  // among the marked fields
    std::string Name;
    Engine::RemoteSetting Setting;
    RemoteFieldType Type = RemoteFieldType::Structured;
    RemoteValue Value;  // the field's value in cache form
    // The field's storage when the visit handed out the field itself (plain kinds); assignments
    // then skip the visit. Valid while the asset is alive.
    void* Direct = nullptr;
};

class RemoteFields {
public:
    RemoteFields() = delete;

    // Every field with a mark, each with its first mark. Nested records are not looked into.
    static std::vector<MarkedField> List(const RemoteConfigRef& config);
    // Assigns the value to the field; RemoteAssignError when it does not fit (the field is then
    // unchanged). For a structured field the value is JSON text; null or empty text changes nothing.
    static void Assign(const RemoteConfigRef& config, const MarkedField& field, const RemoteValue& value);
    // RemoteAssignError when a plain or enumeration field would refuse the value (another kind,
    // out of range). Null and JSON text are left to the assignment.
    static void CheckFits(const MarkedField& field, const RemoteValue& value);
    // The current value of a field with its own storage (Direct), in cache form.
    static RemoteValue ReadDirect(const MarkedField& field);
    // Whether the value is a 32-bit integer (what an enumeration's cache entry must be).
    static bool IsInt32(const RemoteValue& value) { return value.Is<int32_t>(); }
};

}  // namespace OrvendellGames::SolvaneModule

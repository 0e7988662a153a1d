#pragma once
// How the JSON archive writes and reads object references (Ref<T> fields). Save documents have
// none (references are written as null and ignored when read); prefabs map them to local ids.
#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/Reflect.h"

namespace Engine {

using Json = nlohmann::ordered_json;

class JsonObjectLinks {
public:
    virtual ~JsonObjectLinks() = default;
    // The JSON form of a reference to target (null for a target outside the written tree).
    virtual Json WriteReference(const Object* target) const = 0;
    // Sets the field from its JSON form; false with the reason in error when the form is malformed.
    virtual bool ReadReference(const Json& value, ObjectRefAccess& field, std::string& error) = 0;
};

}  // namespace Engine

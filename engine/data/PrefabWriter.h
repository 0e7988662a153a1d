#pragma once
// Writes a live subtree in the prefab form (see Prefab.h), for the authoring tools. Objects,
// transforms and components get ids in depth-first order; references to anything inside the
// subtree are written as {"ref": id}, references outside it as null.
#include <string>

#include "engine/core/GameObject.h"
#include "engine/data/JsonObjectLinks.h"

namespace Engine {

class PrefabWriter {
public:
    PrefabWriter() = delete;
    // Null for a missing or destroyed root.
    static Json Write(const GameObject* root);
    static std::string WriteText(const GameObject* root);
};

}  // namespace Engine

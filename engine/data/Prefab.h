#pragma once
// A prefab: a template object tree built from JSON, kept inactive outside every scene
// (World::MakeAssetTemplate); Engine::Instantiate(prefab->Root(), parent) makes live copies.
//
// File form ("<path>.prefab.json"); the top level is the root object:
//   { "id": 1, "name": "Board", "tag": "Untagged", "layer": 0, "active": true,
//     "transform": { "id": 2, "localPosition": {"x":0,"y":0,"z":0},
//                    "localEulerAngles": {"x":0,"y":0,"z":0}, "localScale": {"x":1,"y":1,"z":1} },
//     "components": [ { "id": 3, "type": "Tile", "enabled": true, "fields": { ... } } ],
//     "children": [ { ...an object... } ] }
// Every member may be left out (name "GameObject", tag "Untagged", layer 0, active, enabled). "fields" is read through the component's Reflect
// (JsonDocument.h rules). "id"s are integers, unique within the file, on objects, transforms
// and components. A reference field holds {"ref": id}, the bare id, or null. A reference to an
// object id fills a component-typed field with that object's first component of the type, and a
// reference to a component fills a GameObject field with its object.
//
// Structural faults (not an object, a repeated id, a member of the wrong type, a field type
// mismatch, nesting deeper than kMaxDepth) fail the whole prefab. A component type unknown to
// ComponentRegistry is logged by name and skipped; a reference to an id that is not in the file
// (or of the wrong type) is logged and left null; the rest loads.
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/Asset.h"
#include "engine/core/GameObject.h"
#include "engine/data/JsonObjectLinks.h"

namespace Engine {

class Prefab final : public Asset {
public:
    static constexpr std::string_view kAssetType = "Prefab";
    static constexpr int kMaxDepth = 128;
    std::string_view AssetTypeName() const override { return kAssetType; }

    // Builds the template in the current world; null with the reason in error.
    static std::shared_ptr<Prefab> FromJson(const Json& tree, std::string name, std::string* error = nullptr);
    static std::shared_ptr<Prefab> FromText(std::string_view text, std::string name, std::string* error = nullptr);

    // The template root; null once its world has gone.
    GameObject* Root() const { return _root.Get(); }
    // A live copy under parent (or at the scene root); null when the template has gone.
    GameObject* Instantiate(Transform* parent = nullptr) const;

private:
    Ref<GameObject> _root;
};

}  // namespace Engine

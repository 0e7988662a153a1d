#pragma once
// Lookups into a written level prefab shared by the level-tool tests.
#include <string>

#include "tools/levels/PrefabBuilder.h"

namespace LevelJson {

// The object named `name` anywhere in the tree, or, with `type`, the fields of its component of
// that type.
inline Tools::Levels::Json* Find(Tools::Levels::Json& node, const std::string& name, const std::string& type = "") {
    if (node.value("name", "") == name) {
        if (type.empty()) return &node;
        for (Tools::Levels::Json& c : node["components"])
            if (c["type"] == type) return &c["fields"];
    }
    if (node.contains("children"))
        for (Tools::Levels::Json& child : node["children"])
            if (Tools::Levels::Json* found = Find(child, name, type)) return found;
    return nullptr;
}

}  // namespace LevelJson

/*
 * Keeps the objects in one flat list, linked by child ids, and turns them into nested JSON only
 * when Build walks down from the root. An object must exist before it can be a parent or take
 * components, and an unknown id throws std::logic_error. Defaults are left out of the output, so a
 * missing key means the default value.
 */
#include "tools/levels/PrefabBuilder.h"

#include <stdexcept>

namespace Tools::Levels {

int PrefabBuilder::Object(const std::string& name, int parent) {
    // Throws on a second root and on a child made before the root, so the front of _objects is the
    // root Build starts from.
    if ((parent < 0) != _objects.empty()) throw std::logic_error("a prefab has exactly one root, made first");
    ObjectNode node;
    // Objects, transforms and components share one counter: a root takes 1 and its transform 2, so
    // a component added next is 3.
    node.Id = _next++;
    node.TransformId = _next++;
    node.Name = name;
    _objects.push_back(node);
    if (parent >= 0) Find(parent).Children.push_back(node.Id);
    return node.Id;
}

int PrefabBuilder::Component(int object, const std::string& type, Json fields) {
    ObjectNode& node = Find(object);
    node.Components.push_back({_next++, type, std::move(fields)});
    return node.Components.back().Id;
}

// The reference lasts only until the next Component call on the same object, which may move that
// object's components.
Json& PrefabBuilder::Fields(int component) {
    for (ObjectNode& node : _objects)
        for (ComponentNode& c : node.Components)
            if (c.Id == component) return c.Fields;
    throw std::logic_error("no component " + std::to_string(component));
}

void PrefabBuilder::Disable(int component) {
    for (ObjectNode& node : _objects)
        for (ComponentNode& c : node.Components)
            if (c.Id == component) {
                c.Enabled = false;
                return;
            }
    throw std::logic_error("no component " + std::to_string(component));
}

PrefabBuilder::ObjectNode& PrefabBuilder::Find(int object) {
    for (ObjectNode& node : _objects)
        if (node.Id == object) return node;
    throw std::logic_error("no object " + std::to_string(object));
}

Json PrefabBuilder::Write(const ObjectNode& node) const {
    Json out;
    out["id"] = node.Id;
    out["name"] = node.Name;
    if (!node.Tag.empty()) out["tag"] = node.Tag;
    if (!node.Active) out["active"] = false;
    Json transform{{"id", node.TransformId}};
    if (node.Position.X != 0 || node.Position.Y != 0 || node.Position.Z != 0)
        transform["localPosition"] = Vec3(node.Position);
    if (node.Euler.Z != 0) transform["localEulerAngles"] = Vec3(node.Euler);
    if (node.Scale.X != 1 || node.Scale.Y != 1 || node.Scale.Z != 1)
        transform["localScale"] = Vec3(node.Scale);
    out["transform"] = transform;
    if (!node.Components.empty()) {
        Json components = Json::array();
        for (const ComponentNode& c : node.Components) {
            Json component{{"id", c.Id}, {"type", c.Type}};
            if (!c.Enabled) component["enabled"] = false;
            if (!c.Fields.empty()) component["fields"] = c.Fields;
            components.push_back(component);
        }
        out["components"] = components;
    }
    if (!node.Children.empty()) {
        Json children = Json::array();
        // Children come out in the order they were made, each with its own subtree.
        for (int child : node.Children)
            for (const ObjectNode& n : _objects)
                if (n.Id == child) children.push_back(Write(n));
        out["children"] = children;
    }
    return out;
}

Json PrefabBuilder::Build() const {
    return _objects.empty() ? Json::object() : Write(_objects.front());
}

}  // namespace Tools::Levels

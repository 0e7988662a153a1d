#pragma once
// A read-only index of a prefab file's tree for the validator: objects, their parents, children,
// transforms and components by local id, references resolved as the engine resolves them (an
// object's id stands for its first component of the asked type), world positions through the
// transform chain, and a button's centre on the reference screen.
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "tools/levels/LevelDescription.h"
#include "tools/levels/PrefabBuilder.h"

namespace Tools::Levels {

class PrefabView {
public:
    struct Object {
        const Json* Node = nullptr;
        int Parent = -1;
        std::vector<int> Children;
        std::vector<int> Components;
    };
    struct Component {
        const Json* Node = nullptr;
        int Owner = -1;
        std::string Type;
    };

    // Indexes the tree; false with the reason when it is not an object tree with unique ids.
    bool Index(const Json& root, std::string& error);

    int RootId() const { return _root; }
    const Object* FindObject(int id) const;
    const Component* FindComponent(int id) const;
    // The component's fields (an empty object when it has none).
    const Json& Fields(int component) const;
    std::string Name(int object) const;
    std::string Tag(int object) const;
    // The object's first component of the type, or -1.
    int ComponentOf(int object, const std::string& type) const;
    // Every component of the type, in file order.
    std::vector<int> ComponentsOfType(const std::string& type) const;
    // A reference field's target as a component of the type: a component id of that type, or an
    // object id's first such component; -1 when unset or not found.
    int Resolve(const Json& reference, const std::string& type) const;
    // A reference to an object (or to a component, whose object it gives); -1 when unset.
    int ResolveObject(const Json& reference) const;
    // Whether `ancestor` is the object or one above it.
    bool IsWithin(int object, int ancestor) const;

    // The object's position in the world, through its parents' positions, z angles and scales.
    Point WorldPosition(int object) const;
    // The centre of a UI element on the reference screen: its anchored position through the
    // rectangles above it up to a canvas, anchors and pivots at their centres. nullopt, with the
    // reason, when its layout is not that.
    std::optional<Point> ScreenCentre(int object, std::string& why) const;

private:
    void Walk(const Json& node, int parent);

    std::map<int, Object> _objects;
    std::map<int, Component> _components;
    std::map<int, int> _transforms;  // transform id -> object
    std::vector<int> _order;         // components in file order
    int _root = -1;
    bool _broken = false;
    std::string _error;
};

}  // namespace Tools::Levels

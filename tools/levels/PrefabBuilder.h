#pragma once
// Builds a prefab file's object tree (the engine's prefab form: objects with their transforms and
// components, references by local id) in the order it is asked for, and writes it as text. Ids
// are given out in creation order, so the same calls give the same file.
#include <deque>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace Tools::Levels {

using Json = nlohmann::ordered_json;

struct Vector3 {
    double X = 0, Y = 0, Z = 0;
};

class PrefabBuilder {
public:
    static Json Ref(int id) { return Json{{"ref", id}}; }
    static Json Vec2(double x, double y) { return Json{{"x", x}, {"y", y}}; }
    static Json Vec3(const Vector3& v) { return Json{{"x", v.X}, {"y", v.Y}, {"z", v.Z}}; }
    static Json Rgba(double r, double g, double b, double a) {
        return Json{{"r", r}, {"g", g}, {"b", b}, {"a", a}};
    }

    // A new object under parent (-1: the root, which is made first and once); its id.
    int Object(const std::string& name, int parent = -1);
    void Tag(int object, const std::string& tag) { Find(object).Tag = tag; }
    void Active(int object, bool active) { Find(object).Active = active; }
    void Position(int object, Vector3 position) { Find(object).Position = position; }
    void Angle(int object, double degrees) { Find(object).Euler.Z = degrees; }
    void Scale(int object, Vector3 scale) { Find(object).Scale = scale; }
    // A component on the object; its id. Its fields can be filled later through Fields.
    int Component(int object, const std::string& type, Json fields = Json::object());
    Json& Fields(int component);
    // Written switched off (a collider that waits for its turn).
    void Disable(int component);

    // The whole tree, root first.
    Json Build() const;
    // Build() as text: one space an indent level, a new line at the end.
    std::string Text() const { return Build().dump(1) + "\n"; }

private:
    struct ComponentNode {
        int Id = 0;
        std::string Type;
        Json Fields;
        bool Enabled = true;
    };
    struct ObjectNode {
        int Id = 0, TransformId = 0;
        std::string Name, Tag;
        bool Active = true;
        Vector3 Position, Euler, Scale{1, 1, 1};
        std::vector<ComponentNode> Components;
        std::vector<int> Children;
    };
    ObjectNode& Find(int object);
    Json Write(const ObjectNode& node) const;

    int _next = 1;
    std::deque<ObjectNode> _objects;  // by creation; deque keeps references stable
};

}  // namespace Tools::Levels

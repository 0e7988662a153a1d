/*
 * Walks a prefab's Json tree once and answers later questions from maps keyed by local id. Index
 * resets the state and starts Walk, which fills _objects, _components, _transforms and _order; the
 * const queries only read these, so Index has to run first. The entries point into the Json given
 * to Index, so that document must stay alive and unchanged while the view is in use. No stored id
 * is negative, which lets a failed lookup's -1 be passed to another lookup and simply find
 * nothing.
 */
#include "tools/levels/PrefabView.h"

#include <cmath>
#include <numbers>

#include "tools/levels/LevelSchema.h"

namespace Tools::Levels {
namespace {

// Fields returns a reference, so its fallback has to outlive the call; a local empty object would
// dangle.
const Json kEmpty = Json::object();

int IdOf(const Json& node) {
    return node.contains("id") && node["id"].is_number_integer() ? node["id"].get<int>() : -1;
}

double Member(const Json& node, const char* a, const char* b, double fallback) {
    if (!node.contains(a) || !node[a].is_object() || !node[a].contains(b) || !node[a][b].is_number())
        return fallback;
    return node[a][b].get<double>();
}

}  // namespace

bool PrefabView::Index(const Json& root, std::string& error) {
    _objects.clear();
    _components.clear();
    _transforms.clear();
    _order.clear();
    _broken = false;
    _error.clear();
    if (!root.is_object()) {
        error = "the prefab is not an object";
        return false;
    }
    Walk(root, -1);
    _root = IdOf(root);
    // Walk overwrites _error at each fault and carries on, so the reason given is that of the last
    // fault met.
    if (_broken) error = _error;
    return !_broken;
}

void PrefabView::Walk(const Json& node, int parent) {
    const int id = IdOf(node);
    // Returning here leaves out the whole subtree, because its children would have no stored
    // parent to be attached to.
    if (id < 0 || _objects.contains(id) || _components.contains(id) || _transforms.contains(id)) {
        _broken = true;
        _error = "an object without a unique id under object " + std::to_string(parent);
        return;
    }
    Object& object = _objects[id];
    object.Node = &node;
    object.Parent = parent;
    // The parent's entry already exists, since Walk stores an object before it descends; -1 marks
    // the root.
    if (parent >= 0) _objects[parent].Children.push_back(id);
    if (node.contains("transform") && node["transform"].is_object()) {
        const int t = IdOf(node["transform"]);
        if (t >= 0) _transforms[t] = id;
    }
    if (node.contains("components") && node["components"].is_array())
        for (const Json& c : node["components"]) {
            const int cid = IdOf(c);
            if (cid < 0 || _objects.contains(cid) || _components.contains(cid)) {
                _broken = true;
                _error = "a component without a unique id on object " + std::to_string(id);
                continue;
            }
            _components[cid] = {&c, id, c.value("type", "")};
            _objects[id].Components.push_back(cid);
            // An object's components are added before its children's: a root with 5 and 6 and a
            // child with 7 give 5, 6, 7.
            _order.push_back(cid);
        }
    if (node.contains("children") && node["children"].is_array())
        for (const Json& child : node["children"]) Walk(child, id);
}

const PrefabView::Object* PrefabView::FindObject(int id) const {
    auto it = _objects.find(id);
    return it == _objects.end() ? nullptr : &it->second;
}

const PrefabView::Component* PrefabView::FindComponent(int id) const {
    auto it = _components.find(id);
    return it == _components.end() ? nullptr : &it->second;
}

const Json& PrefabView::Fields(int component) const {
    const Component* c = FindComponent(component);
    if (!c || !c->Node->contains("fields") || !(*c->Node)["fields"].is_object()) return kEmpty;
    return (*c->Node)["fields"];
}

std::string PrefabView::Name(int object) const {
    const Object* o = FindObject(object);
    return o ? o->Node->value("name", "GameObject") : "";
}

std::string PrefabView::Tag(int object) const {
    const Object* o = FindObject(object);
    return o ? o->Node->value("tag", "Untagged") : "";
}

int PrefabView::ComponentOf(int object, const std::string& type) const {
    const Object* o = FindObject(object);
    if (!o) return -1;
    for (int c : o->Components)
        if (_components.at(c).Type == type) return c;
    return -1;
}

std::vector<int> PrefabView::ComponentsOfType(const std::string& type) const {
    std::vector<int> out;
    for (int c : _order)
        if (_components.at(c).Type == type) out.push_back(c);
    return out;
}

namespace {
int ReferenceId(const Json& reference) {
    if (reference.is_number_integer()) return reference.get<int>();
    if (reference.is_object() && reference.contains("ref") && reference["ref"].is_number_integer())
        return reference["ref"].get<int>();
    return -1;
}
}  // namespace

// The id is tried as a component, then as a transform, then as an object. A component of another
// type ends the search with -1 rather than falling back to a sibling of the wanted type.
int PrefabView::Resolve(const Json& reference, const std::string& type) const {
    const int id = ReferenceId(reference);
    if (const Component* c = FindComponent(id)) return c->Type == type ? id : -1;
    if (auto t = _transforms.find(id); t != _transforms.end()) return ComponentOf(t->second, type);
    return ComponentOf(id, type);
}

int PrefabView::ResolveObject(const Json& reference) const {
    const int id = ReferenceId(reference);
    if (const Component* c = FindComponent(id)) return c->Owner;
    if (auto t = _transforms.find(id); t != _transforms.end()) return t->second;
    return FindObject(id) ? id : -1;
}

// The test comes before the step up, so an object is within itself. The climb ends at the root's
// parent, -1.
bool PrefabView::IsWithin(int object, int ancestor) const {
    for (int at = object; at >= 0;) {
        if (at == ancestor) return true;
        const Object* o = FindObject(at);
        at = o ? o->Parent : -1;
    }
    return false;
}

Point PrefabView::WorldPosition(int object) const {
    std::vector<int> chain;
    for (int at = object; at >= 0;) {
        const Object* o = FindObject(at);
        if (!o) break;
        chain.push_back(at);
        at = o->Parent;
    }
    // From the root down: each level places its child's position through its own z angle and scale.
    double x = 0, y = 0, angle = 0, sx = 1, sy = 1;
    // Each position is scaled and turned by the levels above it, and the level's own angle and
    // scale are added only afterwards, for its children. A root at (10, 0) with angle 90 and scale
    // 2 puts a child at local (3, 0) on (10, 6): 3 becomes 6, then turns onto y.
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        const Json& t = FindObject(*it)->Node->value("transform", kEmpty);
        const double px = Member(t, "localPosition", "x", 0) * sx,
                     py = Member(t, "localPosition", "y", 0) * sy;
        const double a = angle * std::numbers::pi / 180;
        x += px * std::cos(a) - py * std::sin(a);
        y += px * std::sin(a) + py * std::cos(a);
        angle += Member(t, "localEulerAngles", "z", 0);
        sx *= Member(t, "localScale", "x", 1);
        sy *= Member(t, "localScale", "y", 1);
    }
    return {x, y};
}

// Adds up anchoredPosition offsets without scales or angles: a button at (0, -100) in a panel at
// (50, 20) lies at the screen centre plus (50, -80). The object must be an indexed one, as its
// parent is read without a check.
std::optional<Point> PrefabView::ScreenCentre(int object, std::string& why) const {
    Point centre{Schema::kScreenCentreX, Schema::kScreenCentreY};
    for (int at = object; at >= 0;) {
        // A canvas ends the climb before its own rectangle is added. A canvas on the object itself
        // does not count; one above it is still needed.
        if (ComponentOf(at, Schema::kCanvas) >= 0 && at != object) return centre;
        const int rect = ComponentOf(at, Schema::kRectTransform);
        if (rect >= 0) {
            const Json& f = Fields(rect);
            // A missing anchor or pivot reads as 0.5 and passes; other values would make the plain
            // sum of offsets wrong.
            for (const char* key : {"anchorMin", "anchorMax", "pivot"})
                if (Member(f, key, "x", 0.5) != 0.5 || Member(f, key, "y", 0.5) != 0.5) {
                    why = "its " + std::string(key) + " is not at the centre";
                    return std::nullopt;
                }
            centre.X += Member(f, "anchoredPosition", "x", 0);
            centre.Y += Member(f, "anchoredPosition", "y", 0);
        }
        at = FindObject(at)->Parent;
    }
    why = "it is under no canvas";
    return std::nullopt;
}

}  // namespace Tools::Levels

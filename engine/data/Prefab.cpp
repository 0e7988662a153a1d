/*
 * Builds an object tree from JSON in two passes and wraps its root as a prefab template. The first
 * pass goes depth first, creating objects and components, recording their ids and queueing each
 * component's "fields" node. The second reads the queued fields once the id table is full, so a
 * reference may point forward as well as back. The first failure message is kept, ends the build,
 * and makes Build destroy whatever already stands under the root.
 */
#include "engine/data/Prefab.h"

#include <functional>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/data/JsonDocument.h"

namespace Engine {
namespace {

struct ObjectFields {
    std::string name = "GameObject";
    std::string tag = "Untagged";
    int32_t layer = 0;
    bool active = true;
    void Reflect(Visitor& v) {
        v.Field("name", name);
        v.Field("tag", tag);
        v.Field("layer", layer);
        v.Field("active", active);
    }
};

struct TransformFields {
    Vector3 localPosition;
    Vector3 localEulerAngles;
    // Starts at 1 on each axis because a zero default would collapse an object whose JSON leaves
    // the scale out.
    Vector3 localScale{1, 1, 1};
    void Reflect(Visitor& v) {
        v.Field("localPosition", localPosition);
        v.Field("localEulerAngles", localEulerAngles);
        v.Field("localScale", localScale);
    }
};

struct ComponentHeader {
    std::string type;
    bool enabled = true;
    void Reflect(Visitor& v) {
        v.Field("type", type);
        v.Field("enabled", enabled);
    }
};

std::string Describe(const Component* c) {
    if (!c) return "component";
    return "component " + std::string(c->TypeName()) + " on '" + (c->gameObject() ? c->gameObject()->name : "") + "'";
}

// The object a reference id stands for, adapted to what the field holds.
Object* Adapt(Object* target, ObjectRefAccess& field) {
    // A direct match wins, so the conversions below are tried only when the field refuses the
    // target itself.
    if (field.Accepts(target)) return target;
    if (auto* go = dynamic_cast<GameObject*>(target); go && !field.WantsGameObject()) {
        // List order decides: if an object holds two components the field accepts, its id gives
        // the earlier live one, and the later one can be reached only through its own id.
        for (auto& c : go->Components())
            if (!c->IsDestroyed() && field.Accepts(c.get())) return c.get();
    }
    if (auto* c = dynamic_cast<Component*>(target); c && field.WantsGameObject() && field.Accepts(c->gameObject()))
        return c->gameObject();
    return nullptr;
}

class IdLinks final : public JsonObjectLinks {
public:
    // Filled by Builder::RegisterId while the tree is built, then looked up by ReadReference. The
    // pointers do not own their targets.
    std::unordered_map<int64_t, Object*> Ids;
    std::string PrefabName;
    const Component* Reading = nullptr;  // whose fields are being read, for the logs

    std::string Context() const {
        return "Prefab '" + PrefabName + "', " + Describe(Reading);
    }

    Json WriteReference(const Object*) const override { return nullptr; }

    // False is kept for a malformed value and fails the prefab through the reader. An unknown id
    // or an unsuitable target is only logged: the field is set to null and the result is true, so
    // the remaining fields still load.
    bool ReadReference(const Json& value, ObjectRefAccess& field, std::string& error) override {
        // Points at the value itself or at its "ref" member, so 3 and {"ref": 3} both end up as
        // key 3 and share the checks below.
        const Json* id = &value;
        if (value.is_object()) {
            auto it = value.find("ref");
            if (it == value.end()) {
                error = "expected {\"ref\": id}";
                return false;
            }
            id = &*it;
        }
        if (id->is_null()) {
            field.Set(nullptr);
            return true;
        }
        // A number written as 3.0 is parsed as floating point and is refused here, as a string
        // would be.
        if (!id->is_number_integer()) {
            error = std::string("expected a reference id, got ") + id->type_name();
            return false;
        }
        int64_t key = id->get<int64_t>();
        auto it = Ids.find(key);
        Object* target = it == Ids.end() ? nullptr : Adapt(it->second, field);
        if (it == Ids.end())
            Log::Error(Context() + ": no object or component has the id " + std::to_string(key));
        else if (!target)
            Log::Error(Context() + ": the id " + std::to_string(key) + " is not of the type the field holds");
        field.Set(target);
        return true;
    }
};

class Builder {
public:
    Builder(World& world, std::string name) : _world(world), _name(std::move(name)) { _links.PrefabName = _name; }

    GameObject* Build(const Json& tree, std::string& error) {
        GameObject* root = BuildObject(tree, nullptr, 0);
        if (root) ReadFields();
        if (!_error.empty()) {
            // Uses _root, not the local root: BuildObject returns null on failure even when it has
            // already created the template and part of its subtree. Destroying the root here keeps
            // a failed load from leaving that partial tree in the world.
            if (_root && !_root->IsDestroyed()) _world.DestroyImmediate(_root);
            error = _error;
            return nullptr;
        }
        return root;
    }

private:
    bool Fail(std::string message) {
        // Later messages are dropped, so the caller hears of the fault that came first. The
        // constant false lets callers report and leave in one statement.
        if (_error.empty()) _error = std::move(message);
        return false;
    }

    // Descriptions are built only when something fails: loading stays cheap.
    using Where = std::function<std::string()>;

    template <class T>
    bool ReadPart(const Json& node, T& part, const Where& where) {
        std::string error;
        if (JsonDocument::ReadInto(node, part, &error)) return true;
        return Fail(where() + ": " + error);
    }

    // Objects, transforms and components share one table, so an object with id 1 whose transform
    // also has id 1 fails. A missing or null id is accepted; nothing can then refer to that item
    // by id.
    bool RegisterId(const Json& node, Object* object, const Where& where) {
        auto it = node.find("id");
        if (it == node.end() || it->is_null()) return true;
        if (!it->is_number_integer()) return Fail(where() + ": \"id\" must be an integer");
        if (!_links.Ids.emplace(it->get<int64_t>(), object).second)
            return Fail(where() + ": the id " + std::to_string(it->get<int64_t>()) + " is used twice");
        return true;
    }

    // Null has two meanings: the member is absent or JSON null, which is fine, or it has the wrong
    // type, in which case _error is set. Callers must therefore test _error after a null result. A
    // non-null result points into node and is not a copy.
    const Json* Member(const Json& node, const char* name, bool (Json::*isType)() const noexcept, const char* typeText,
                       const Where& where) {
        auto it = node.find(name);
        if (it == node.end() || it->is_null()) return nullptr;
        if (!((*it).*isType)()) {
            Fail(where() + ": \"" + name + "\" must be " + typeText);
            return nullptr;
        }
        return &*it;
    }

    // Creates an object before its components and children, so parent is already in place for the
    // level below. The root has depth 0 and the test is "greater than", so with kMaxDepth at 128 a
    // chain of 129 objects is accepted and the next level fails.
    GameObject* BuildObject(const Json& node, GameObject* parent, int depth) {
        if (depth > Prefab::kMaxDepth) return Fail("objects nest deeper than " + std::to_string(Prefab::kMaxDepth)), nullptr;
        if (!node.is_object())
            return Fail("object at depth " + std::to_string(depth) + ": expected an object, got " + node.type_name()), nullptr;
        ObjectFields fields;
        if (!ReadPart(node, fields, [&] { return "object at depth " + std::to_string(depth); })) return nullptr;
        // Both descriptions capture locals by reference, so they must not be kept beyond this
        // call; they are only passed down to helpers that finish before it returns.
        Where where = [&] { return "object '" + fields.name + "'"; };
        Where transformWhere = [&] { return where() + " transform"; };

        GameObject* go = _world.CreateGameObject(fields.name, parent);
        if (!parent) {
            // Out of the scene before any component arrives, so nothing wakes up.
            _world.MakeAssetTemplate(go);
            // Stored before any later step can fail, since Build relies on it for the cleanup.
            _root = go;
        }
        go->tag = fields.tag;
        go->layer = fields.layer;
        _world.SetActive(go, fields.active);
        if (!RegisterId(node, go, where)) return nullptr;

        if (const Json* t = Member(node, "transform", &Json::is_object, "an object", where)) {
            TransformFields tf;
            if (!ReadPart(*t, tf, transformWhere) || !RegisterId(*t, go->transform(), transformWhere))
                return nullptr;
            go->transform()->SetLocalPosition(tf.localPosition);
            go->transform()->SetLocalEulerAngles(tf.localEulerAngles);
            go->transform()->SetLocalScale(tf.localScale);
        }
        if (!_error.empty()) return nullptr;

        if (const Json* list = Member(node, "components", &Json::is_array, "an array", where))
            for (const Json& c : *list)
                if (!AddComponent(c, go, where)) return nullptr;
        if (!_error.empty()) return nullptr;

        if (const Json* children = Member(node, "children", &Json::is_array, "an array", where))
            for (const Json& child : *children)
                if (!BuildObject(child, go, depth + 1)) return nullptr;
        if (!_error.empty()) return nullptr;
        return go;
    }

    // True means "carry on", which includes a component that was skipped; false means _error is
    // set and the whole build stops.
    bool AddComponent(const Json& node, GameObject* go, const Where& where) {
        if (!node.is_object()) return Fail(where() + ": a component must be an object");
        ComponentHeader header;
        if (!ReadPart(node, header, where)) return false;
        auto component = header.type.empty() ? nullptr : ComponentRegistry::Create(header.type);
        if (!component) {
            Log::Error("Prefab '" + _name + "': unknown component type '" + header.type + "' on '" + go->name + "'");
            // Leaves before RegisterId, so the skipped component's id stays unknown, and a
            // reference to it is later logged and set to null.
            return true;
        }
        Component* c = go->AddComponent(std::move(component));
        if (!c) return Fail(where() + ": component " + header.type + " could not be added");
        if (!header.enabled) c->SetEnabled(false);
        Where describe = [c] { return Describe(c); };
        if (!RegisterId(node, c, describe)) return false;
        // The fields are only queued here, because an id they mention may belong to an object not
        // yet built. If "fields" has the wrong type nothing is queued, and the return below
        // reports the error Member recorded.
        if (const Json* fields = Member(node, "fields", &Json::is_object, "an object", describe))
            _pending.push_back({Ref<Component>(c), fields});
        return _error.empty();
    }

    // After every id is known, so references may point anywhere in the tree.
    void ReadFields() {
        for (auto& p : _pending) {
            Component* c = p.Target.Get();
            // The queue holds a Ref instead of a bare pointer, so a component that has gone in the
            // meantime is skipped.
            if (!c) continue;
            _links.Reading = c;
            JsonReader reader(&_links);
            RecordOf<Component> record(*c);
            if (!reader.ReadRecord(*p.Fields, record)) {
                Fail(Describe(c) + ": " + reader.Error());
                return;
            }
        }
    }

    struct Pending {
        Ref<Component> Target;
        // Points into the JSON passed to Build, so that tree must stay alive and unchanged until
        // ReadFields is done.
        const Json* Fields;
    };

    World& _world;
    std::string _name;
    IdLinks _links;
    std::vector<Pending> _pending;
    GameObject* _root = nullptr;
    std::string _error;
};

}  // namespace

std::shared_ptr<Prefab> Prefab::FromJson(const Json& tree, std::string name, std::string* error) {
    World* world = World::Current();
    std::string message;
    if (!world) {
        message = "prefabs need a current world";
    } else {
        // The builder gets its own copy of name, which leaves the original to be moved into the
        // prefab after a successful build.
        Builder builder(*world, name);
        if (GameObject* root = builder.Build(tree, message)) {
            auto prefab = std::make_shared<Prefab>();
            prefab->name = std::move(name);
            prefab->_root = root;
            return prefab;
        }
    }
    // Reached only on failure; a successful load leaves the caller's error string as it was.
    if (error) *error = message;
    return nullptr;
}

std::shared_ptr<Prefab> Prefab::FromText(std::string_view text, std::string name, std::string* error) {
    Json tree;
    if (!JsonDocument::Parse(text, tree, error)) return nullptr;
    // The local tree may go when this returns: the queued pointers into it die with the builder,
    // and the prefab keeps only its root.
    return FromJson(tree, std::move(name), error);
}

GameObject* Prefab::Instantiate(Transform* parent) const {
    GameObject* root = Root();
    if (!root) {
        Log::Error("Prefab '" + name + "': the template is gone (its world has ended)");
        return nullptr;
    }
    return World::Get().Instantiate(root, parent);
}

}  // namespace Engine

/*
 * Turns a live object tree into prefab JSON in two walks. IdTable::Assign first numbers the
 * objects and their live components; WriteObject then emits them with those numbers, so a field
 * can refer to something written later. Whatever the second walk emits must have been numbered by
 * the first, because the lookups use at(), which throws on a missing key.
 */
#include "engine/data/PrefabWriter.h"

#include <unordered_map>

#include "engine/data/JsonDocument.h"

namespace Engine {
namespace {

class IdTable final : public JsonObjectLinks {
public:
    std::unordered_map<const Object*, int64_t> Ids;

    void Assign(const GameObject* go) {
        // The size is taken before the insertion, so ids start at 1: the root gets 1, its first
        // live component 2, and children follow after all of their parent's components.
        Ids.emplace(go, static_cast<int64_t>(Ids.size()) + 1);
        for (auto& c : go->Components())
            if (!c->IsDestroyed()) Ids.emplace(c.get(), static_cast<int64_t>(Ids.size()) + 1);
        for (Transform* child : go->transform()->children()) Assign(child->gameObject());
    }

    Json WriteReference(const Object* target) const override {
        auto it = target ? Ids.find(target) : Ids.end();
        if (it == Ids.end()) return nullptr;
        return Json{{"ref", it->second}};
    }
    bool ReadReference(const Json&, ObjectRefAccess&, std::string& error) override {
        error = "the prefab writer does not read";
        return false;
    }
};

Json WriteObject(const GameObject* go, const IdTable& ids) {
    JsonWriter writer(&ids);
    Transform* t = go->transform();
    Vector3 position = t->localPosition(), euler = t->localEulerAngles(), scale = t->localScale();
    Json out = Json::object();
    out["id"] = ids.Ids.at(go);
    out["name"] = go->name;
    out["tag"] = go->tag;
    out["layer"] = go->layer;
    out["active"] = go->activeSelf();
    // The transform is numbered among the components, so its id is already in the table.
    out["transform"] = Json{{"id", ids.Ids.at(t)},
                            {"localPosition", writer.Write(position)},
                            {"localEulerAngles", writer.Write(euler)},
                            {"localScale", writer.Write(scale)}};
    Json components = Json::array();
    for (auto& c : go->Components()) {
        // The transform sits in the component list too, but has its own member above; without this
        // test it would be written twice.
        if (c->IsDestroyed() || c.get() == t) continue;
        RecordOf<Component> record(*c);
        components.push_back(Json{{"id", ids.Ids.at(c.get())},
                                  {"type", std::string(c->TypeName())},
                                  {"enabled", c->enabled()},
                                  {"fields", writer.WriteRecord(record)}});
    }
    out["components"] = std::move(components);
    Json children = Json::array();
    for (Transform* child : t->children())
        if (!child->gameObject()->IsDestroyed()) children.push_back(WriteObject(child->gameObject(), ids));
    out["children"] = std::move(children);
    return out;
}

}  // namespace

Json PrefabWriter::Write(const GameObject* root) {
    if (!root || root->IsDestroyed()) return nullptr;
    IdTable ids;
    // Must finish for the whole tree before WriteObject starts, or references to later objects
    // would come out as null.
    ids.Assign(root);
    return WriteObject(root, ids);
}

std::string PrefabWriter::WriteText(const GameObject* root) { return JsonDocument::Dump(Write(root)); }

}  // namespace Engine

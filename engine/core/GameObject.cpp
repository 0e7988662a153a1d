/*
 * Creation, activation and registration are handed to World, while the object itself holds its
 * component list. Attach is the one path by which the header's AddComponent overloads add a
 * component. The static lookups walk World's object list in order, skip destroyed objects and
 * asset templates, and return non-owning pointers; without a current world they find nothing.
 * ParentObject and ChildObjects go through the Transform and tolerate its absence.
 */
#include "engine/core/GameObject.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace Engine {

GameObject::GameObject() = default;
GameObject::~GameObject() = default;

GameObject* GameObject::Create(std::string name, GameObject* parent) {
    return World::Get().CreateGameObject(std::move(name), parent);
}

GameObject* GameObject::ParentObject() const {
    return _transform && _transform->parent() ? _transform->parent()->gameObject() : nullptr;
}

std::vector<GameObject*> GameObject::ChildObjects() const {
    std::vector<GameObject*> out;
    if (!_transform) return out;
    out.reserve(_transform->children().size());
    for (Transform* t : _transform->children()) out.push_back(t->gameObject());
    return out;
}

void GameObject::SetActive(bool value) { World::Get().SetActive(this, value); }

Component* GameObject::Attach(std::shared_ptr<Component> c) {
    if (!c) return nullptr;
    if (_destroyed) {
        Log::Error("AddComponent: the game object '" + name + "' is destroyed");
        return nullptr;
    }
    if (c->_gameObject && c->_gameObject != this) {
        Log::Error("AddComponent: the component already belongs to '" + c->_gameObject->name + "'");
        return nullptr;
    }
    Component* raw = c.get();
    raw->_gameObject = this;
    _components.push_back(std::move(c));
    World& w = World::Get();
    w.RegisterComponent(raw);
    // This comes last so that the component has its owner, sits in _components and is registered
    // before it wakes. On an inactive object the wake-up is not done here.
    if (_activeInHierarchy) w.AwakeAndEnable(raw);
    return raw;
}

Scene GameObject::scene() const {
    World* w = World::Current();
    if (_sceneHandle == World::kDontDestroyOnLoadScene) return Scene{World::kDontDestroyOnLoadScene, "DontDestroyOnLoad", -1};
    if (w && w->ActiveScene().handle == _sceneHandle) return w->ActiveScene();
    // Reached for a scene that is neither of the above; negative handles such as kAssetScene (-2)
    // are reported as -1.
    return Scene{_sceneHandle < 0 ? -1 : _sceneHandle, "", -1};
}

bool GameObject::SendMessage(std::string_view method, bool requireReceiver) {
    return SendMessage(method, MessageArgument{}, requireReceiver);
}

bool GameObject::SendMessage(std::string_view method, const MessageArgument& argument, bool requireReceiver) {
    bool answered = false;
    // The copy shares ownership, so a receiver may add or remove components without upsetting the
    // loop or freeing one still to be visited. The _destroyed test runs at each turn, so a
    // component destroyed by an earlier receiver is skipped.
    auto comps = _components;
    for (auto& c : comps)
        if (!c->_destroyed && c->ReceiveMessage(method, argument)) answered = true;
    if (!answered && requireReceiver) Log::Error("SendMessage " + std::string(method) + " has no receiver!", this);
    return answered;
}

GameObject* GameObject::Find(std::string_view name) {
    World* w = World::Current();
    if (!w) return nullptr;
    auto slash = name.find('/');
    // For "A/B/C" the root must be named A, and "B/C" goes to its Transform::Find. Several roots
    // may share a name, so a failed or inactive match moves on to the next root. Active state is
    // tested on the target, not separately on the root.
    if (slash != std::string_view::npos) {
        auto rootName = name.substr(0, slash);
        for (auto& g : w->Objects())
            if (!g->IsDestroyed() && !g->IsAssetTemplate() && !g->transform()->parent() && g->name == rootName)
                if (Transform* t = g->transform()->Find(name.substr(slash + 1));
                    t && t->gameObject()->activeInHierarchy())
                    return t->gameObject();
        return nullptr;
    }
    for (auto& g : w->Objects())
        if (!g->IsDestroyed() && !g->IsAssetTemplate() && g->activeInHierarchy() && g->name == name) return g.get();
    return nullptr;
}

GameObject* GameObject::FindWithTag(std::string_view tag) {
    World* w = World::Current();
    if (!w) return nullptr;
    for (auto& g : w->Objects())
        if (!g->IsDestroyed() && !g->IsAssetTemplate() && g->activeInHierarchy() && g->tag == tag) return g.get();
    return nullptr;
}

std::vector<GameObject*> GameObject::FindGameObjectsWithTag(std::string_view tag) {
    std::vector<GameObject*> out;
    World* w = World::Current();
    if (!w) return out;
    for (auto& g : w->Objects())
        if (!g->IsDestroyed() && !g->IsAssetTemplate() && g->activeInHierarchy() && g->tag == tag) out.push_back(g.get());
    return out;
}

}  // namespace Engine

#pragma once
// An object in a scene: name, tag, layer, active flag, a Transform and components.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/ComponentAllocator.h"

namespace Engine {

struct Scene;

class GameObject final : public Object {
public:
    // Creates an active object at the root of the active scene (or under a parent).
    static GameObject* Create(std::string name = "New Game Object", GameObject* parent = nullptr);
    ~GameObject() override;

    Transform* transform() const { return _transform; }
    std::string tag = "Untagged";
    int layer = 0;
    bool CompareTag(std::string_view t) const { return tag == t; }

    bool activeSelf() const { return _activeSelf; }
    bool activeInHierarchy() const { return _activeInHierarchy; }
    void SetActive(bool value);

    // Asset templates (loaded prefabs) live outside every scene and are never found by lookups.
    bool IsAssetTemplate() const { return _sceneHandle == kAssetScene; }
    Scene scene() const;

    template <class T, class... A>
    T* AddComponent(A&&... args) {
        auto c = MakeComponent<T>(std::forward<A>(args)...);
        T* raw = c.get();
        Attach(std::move(c));
        return raw;
    }
    // Adds an already constructed component (the prefab loader and Instantiate use this).
    Component* AddComponent(std::shared_ptr<Component> component) { return Attach(std::move(component)); }

    template <class T>
    T* GetComponent() const {
        for (auto& c : _components)
            if (!c->_destroyed)
                if (auto* t = dynamic_cast<T*>(c.get())) return t;
        return nullptr;
    }
    template <class T>
    bool TryGetComponent(T*& out) const {
        out = GetComponent<T>();
        return out != nullptr;
    }
    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (auto& c : _components)
            if (!c->_destroyed)
                if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
        return out;
    }
    // Self first, then children depth-first; active objects only unless asked.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !_activeInHierarchy) return nullptr;
        if (auto* t = GetComponent<T>()) return t;
        for (GameObject* child : ChildObjects())
            if (auto* t = child->GetComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        CollectInChildren<T>(out, includeInactive);
        return out;
    }
    template <class T>
    T* GetComponentInParent() const {
        for (const GameObject* g = this; g; g = g->ParentObject())
            if (auto* t = g->GetComponent<T>()) return t;
        return nullptr;
    }
    const std::vector<std::shared_ptr<Component>>& Components() const { return _components; }

    // Calls ReceiveMessage on each component; an error log when nobody answers and one is required.
    bool SendMessage(std::string_view method, bool requireReceiver = true);
    // The same with an argument for the receivers.
    bool SendMessage(std::string_view method, const MessageArgument& argument, bool requireReceiver = true);

    // Lookups over live scene objects (active only).
    static GameObject* Find(std::string_view name);
    static GameObject* FindWithTag(std::string_view tag);
    static std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag);

    static constexpr int kAssetScene = -2;

    GameObject* ParentObject() const;
    std::vector<GameObject*> ChildObjects() const;

private:
    friend class World;
    friend class Transform;
    friend class Component;
    GameObject();
    Component* Attach(std::shared_ptr<Component> c);
    template <class T>
    void CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
        if (!includeInactive && !_activeInHierarchy) return;
        for (auto& c : _components)
            if (!c->_destroyed)
                if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
        for (GameObject* child : ChildObjects()) child->CollectInChildren<T>(out, includeInactive);
    }

    Transform* _transform = nullptr;
    std::vector<std::shared_ptr<Component>> _components;
    bool _activeSelf = true;
    bool _activeInHierarchy = true;
    bool _activationChanging = false;  // SetActive is running its OnEnable / OnDisable calls
    bool _activationReached = false;   // ...and has reached this object's own components (or started here)
    int _sceneHandle = 0;
};

template <class T>
T* Component::GetComponent() const {
    return _gameObject ? _gameObject->GetComponent<T>() : nullptr;
}
template <class T>
T* Component::GetComponentInChildren(bool includeInactive) const {
    return _gameObject ? _gameObject->GetComponentInChildren<T>(includeInactive) : nullptr;
}
template <class T>
std::vector<T*> Component::GetComponentsInChildren(bool includeInactive) const {
    return _gameObject ? _gameObject->GetComponentsInChildren<T>(includeInactive) : std::vector<T*>{};
}
template <class T>
T* Component::GetComponentInParent() const {
    return _gameObject ? _gameObject->GetComponentInParent<T>() : nullptr;
}

}  // namespace Engine

#include "engine/core/Transform.h"

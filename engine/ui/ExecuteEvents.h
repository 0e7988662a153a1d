#pragma once
// Finding and calling handler interfaces on objects: every active, enabled component of the
// object that implements the interface is called, in component order.
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/ui/EventHandlers.h"

namespace Engine {

class ExecuteEvents {
public:
    // Whether the object has a live handler of type H.
    template <class H>
    static bool CanHandle(const GameObject* go) {
        if (!go || go->IsDestroyed() || !go->activeInHierarchy()) return false;
        for (auto& c : go->Components())
            if (!c->IsDestroyed() && c->isActiveAndEnabled() && dynamic_cast<H*>(c.get())) return true;
        return false;
    }
    // The object itself or its nearest ancestor with a handler of type H; null when none.
    template <class H>
    static GameObject* GetEventHandler(GameObject* go) {
        for (GameObject* g = go; g; g = g->ParentObject())
            if (CanHandle<H>(g)) return g;
        return nullptr;
    }
    // Calls fn(handler) on each handler of type H on the object; true when there was one.
    template <class H, class F>
    static bool Execute(GameObject* go, F&& fn) {
        if (!CanHandle<H>(go)) return false;
        std::vector<Ref<Component>> comps;
        for (auto& c : go->Components()) comps.emplace_back(c.get());
        for (auto& r : comps) {
            Component* c = r.Get();
            if (!c || !c->isActiveAndEnabled()) continue;  // a handler may disable or destroy others
            if (auto* h = dynamic_cast<H*>(c)) fn(*h);
        }
        return true;
    }
    // Execute on the nearest object up the chain that handles H; returns that object or null.
    template <class H, class F>
    static GameObject* ExecuteHierarchy(GameObject* go, F&& fn) {
        GameObject* target = GetEventHandler<H>(go);
        if (target) Execute<H>(target, fn);
        return target;
    }
};

}  // namespace Engine

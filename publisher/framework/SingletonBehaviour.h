#pragma once
// One instance of a scene component, reached through an engine handle: adopted from the loaded
// scenes or created on a persistent object named "[TypeName]". Once the application quits or the
// component is destroyed, a first read yields null with a warning; a handle to a destroyed
// instance reads as null. A new engine world starts the lookup afresh. Main thread only.
//   class Pauser : public SingletonBehaviour<Pauser> { PQ_COMPONENT(Pauser) ... };
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "publisher/framework/ResetRegistry.h"
#include "publisher/framework/WorldGeneration.h"

namespace OrvendellGames::Tinkwell {

template <class T>
class SingletonBehaviour : public Engine::Component {
public:
    static Engine::Ref<T> Instance() {
        Holder& h = Current();
        if (h.Computed) {
            if (h.Instance) return h.Instance;
            if (h.ShuttingDown) WarnOnce(h);
            return {};
        }
        if (h.ShuttingDown) {
            h.Computed = true;
            WarnOnce(h);
            return {};
        }
        Engine::World* world = Engine::World::Current();
        if (!world) return {};
        h.Computed = true;
        if (T* found = world->FindObjectOfType<T>()) {
            h.Instance = Engine::Ref<T>(found);
            return h.Instance;
        }
        // The handle is set before the component is attached, so its Awake already finds itself.
        auto component = std::make_shared<T>();
        h.Instance = Engine::Ref<T>(component.get());
        Engine::GameObject* go = Engine::GameObject::Create(T::InstanceObjectName());
        go->AddComponent(component);
        Engine::DontDestroyOnLoad(go);
        return h.Instance;
    }
    // The live instance when there is one; never creates.
    static Engine::Ref<T> Existing() {
        Holder& h = Current();
        return h.Instance;
    }
    static bool IsShuttingDown() { return Current().ShuttingDown; }
    // The name of the object made for the instance; a subclass may declare its own.
    static std::string InstanceObjectName() { return "[" + std::string(T::kTypeName) + "]"; }

protected:
    // Subclasses that override these call the base.
    void OnApplicationQuit() override { MarkShuttingDown(); }
    void OnDestroy() override { MarkShuttingDown(); }

    void MarkShuttingDown() {
        Holder& h = Current();
        // A stray second component of the type does not take the instance down with it.
        if (!h.Computed || h.Instance.Refers(this) || !h.Instance) h.ShuttingDown = true;
    }

private:
    struct Holder {
        uint64_t World = 0;
        bool Computed = false;
        bool ShuttingDown = false;
        bool Warned = false;
        Engine::Ref<T> Instance;
    };
    static inline Holder _holder;

    static Holder& Current() {
        static const bool registered = (ResetRegistry::Add([] { _holder = Holder{}; }), true);
        (void)registered;
        uint64_t generation = WorldGeneration::Current();
        if (_holder.World != generation) {
            _holder = Holder{};
            _holder.World = generation;
        }
        return _holder;
    }
    static void WarnOnce(Holder& h) {
        if (h.Warned) return;
        h.Warned = true;
        Engine::Log::Warning(std::string(T::kTypeName) + " has already destroyed, returning null.");
    }
};

}  // namespace OrvendellGames::Tinkwell

#pragma once
// A find-or-create singleton component: Instance() adopts a T of the open scenes or, when there
// is none, makes an object named after the type that survives scene loads and adds a T to it.
// When that instance is destroyed it is forgotten, and the next Instance() looks again. A new
// engine world starts afresh.
//   class Jukebox : public ComponentSingleton<Jukebox> { PQ_COMPONENT(Jukebox) ... };
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "publisher/framework/ResetRegistry.h"
#include "publisher/framework/WorldGeneration.h"

namespace PelliquinStudio::Tools {

template <class T>
class ComponentSingleton : public Engine::Component {
public:
    static T* Instance() {
        State& s = Current();
        if (T* known = s.instance.Get()) return known;
        if (!s.created) {
            Engine::World* world = Engine::World::Current();
            if (!world) return nullptr;
            T* found = world->FindObjectOfType<T>();
            if (!found) {
                Engine::GameObject* go = Engine::GameObject::Create(std::string(T::kTypeName));
                Engine::DontDestroyOnLoad(go);
                found = go->AddComponent<T>();
            }
            s.instance = Engine::Ref<T>(found);
            s.created = true;
        }
        return s.instance.Get();
    }
    static bool IsCreated() { return Current().created; }

protected:
    // A subclass that overrides it calls this first.
    void OnDestroy() override {
        State& s = Current();
        if (!s.instance.Refers(this)) return;  // a stray second copy leaves the instance alone
        s.instance = {};
        s.created = false;
    }

private:
    struct State {
        uint64_t world = 0;
        bool created = false;
        Engine::Ref<T> instance;
    };
    static State& Current() {
        static State state;
        static const bool registered =
            (OrvendellGames::Tinkwell::ResetRegistry::Add([] { state = State{}; }), true);
        (void)registered;
        const uint64_t generation = OrvendellGames::Tinkwell::WorldGeneration::Current();
        if (state.world != generation) {
            state = State{};
            state.world = generation;
        }
        return state;
    }
};

}  // namespace PelliquinStudio::Tools

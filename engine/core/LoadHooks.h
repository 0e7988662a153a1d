#pragma once
// Functions run at engine load, in three phases; within a phase in registration order.
#include <functional>
#include <string>
#include <vector>

namespace Engine {

enum class LoadPhase {
    BeforeAnything = 0,   // before any other start-up work
    BeforeSceneLoad = 1,  // before the first scene is built
    AfterSceneLoad = 2,   // after the first scene's objects are awake, before their Start
};

struct RegisteredHook {
    LoadPhase Phase;
    std::string Name;
    bool operator==(const RegisteredHook&) const = default;
};

class LoadHooks {
public:
    static void Register(LoadPhase phase, std::string name, std::function<void()> hook);
    // Runs every hook of the phase; a throwing hook is logged and the next one runs.
    static void Run(LoadPhase phase);
    static void Clear();
    // Every registered hook in the order Boot runs them: by phase, then registration.
    static std::vector<RegisteredHook> Registered();
};

}  // namespace Engine

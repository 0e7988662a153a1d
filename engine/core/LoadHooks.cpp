/*
 * Every call forwards to World::Get(), so this class keeps no hooks itself, and registering,
 * running and clearing must reach the same World.
 */
#include "engine/core/LoadHooks.h"

#include "engine/core/World.h"

namespace Engine {

void LoadHooks::Register(LoadPhase phase, std::string name, std::function<void()> hook) {
    World::Get().RegisterHook(phase, std::move(name), std::move(hook));
}
void LoadHooks::Run(LoadPhase phase) { World::Get().RunHooks(phase); }
void LoadHooks::Clear() { World::Get().ClearHooks(); }
std::vector<RegisteredHook> LoadHooks::Registered() { return World::Get().RegisteredHooks(); }

}  // namespace Engine

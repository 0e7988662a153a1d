#include "publisher/bridges/BridgesRegistration.h"

#include <string>

#include "engine/core/LoadHooks.h"
#include "publisher/bridges/OVAdmostBridge.h"
#include "publisher/bridges/OVEngineServicesBridge.h"
#include "publisher/bridges/OVFacebookBridge.h"
#include "publisher/bridges/OVFirebaseBridge.h"

namespace OrvendellGames::Bridges {

// Hooks belong to the world being booted: a second call for the same world adds nothing, a
// later world (another boot) gets them again.
void RegisterBridges() {
    for (const auto& hook : Engine::LoadHooks::Registered())
        if (hook.Name == std::string(OVAdmostBridge::kTypeName) + ".Inject") return;
    OVAdmostBridge::RegisterHooks();
    OVFacebookBridge::RegisterHooks();
    OVFirebaseBridge::RegisterHooks(Engine::LoadPhase::AfterSceneLoad, "Init");
    OVEngineServicesBridge::RegisterHooks(Engine::LoadPhase::AfterSceneLoad, "Init");
}

}  // namespace OrvendellGames::Bridges

#include "publisher/bridges/BridgesRegistration.h"

#include "publisher/bridges/OVAdmostBridge.h"
#include "publisher/bridges/OVEngineServicesBridge.h"
#include "publisher/bridges/OVFacebookBridge.h"
#include "publisher/bridges/OVFirebaseBridge.h"

namespace OrvendellGames::Bridges {

void RegisterBridges() {
    static const bool registered = [] {
        OVAdmostBridge::RegisterHooks();
        OVFacebookBridge::RegisterHooks();
        OVFirebaseBridge::RegisterHooks(Engine::LoadPhase::AfterSceneLoad, "Init");
        OVEngineServicesBridge::RegisterHooks(Engine::LoadPhase::AfterSceneLoad, "Init");
        return true;
    }();
    (void)registered;
}

}  // namespace OrvendellGames::Bridges

#pragma once

namespace OrvendellGames::Bridges {

// The four bridges' load hooks, after the first scene has loaded: OVAdmostBridge.Inject,
// OVFacebookBridge.Inject, OVFirebaseBridge.Init, OVEngineServicesBridge.Init. Only the boot
// calls it; a second call for the same world adds nothing.
void RegisterBridges();

}  // namespace OrvendellGames::Bridges

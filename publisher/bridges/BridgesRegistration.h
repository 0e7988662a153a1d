#pragma once

namespace OrvendellGames::Bridges {

// The four bridges' load hooks, after the first scene has loaded: OVAdmostBridge.Inject,
// OVFacebookBridge.Inject, OVFirebaseBridge.Init, OVEngineServicesBridge.Init. Only the boot
// calls it, once.
void RegisterBridges();

}  // namespace OrvendellGames::Bridges

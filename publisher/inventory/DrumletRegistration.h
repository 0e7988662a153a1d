#pragma once
// What the inventory module makes known: the item asset type and its load-time hooks (before the
// first scene: the item database, then the module's own, which hands its configuration to remote
// configuration). Only the boot calls it, once, with the other modules' hooks.
namespace OrvendellGames::DrumletModule {
void RegisterDrumlet();
}

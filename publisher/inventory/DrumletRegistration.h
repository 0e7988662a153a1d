#pragma once
// What the inventory module makes known: the item asset type, its configuration as one remote
// configuration may name, and its load-time hooks (before the first scene: the item database,
// then the module's own). Only the boot calls it, once, with the other modules' hooks.
namespace OrvendellGames::DrumletModule {
void RegisterDrumlet();
}

#pragma once
// What the forced-update module makes known: its popup's component type and its load-time hook
// (before the first scene). Only the boot calls it, once, with the other modules' hooks.
namespace OrvendellGames::BrakkonModule {
void RegisterBrakkon();
}

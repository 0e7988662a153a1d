#pragma once
// What the rating prompt makes known: its view component types and its load-time hook (before the
// first scene). Only the boot calls it, once, with the other modules' hooks.
namespace OrvendellGames::ArdelleModule {
void RegisterArdelle();
}

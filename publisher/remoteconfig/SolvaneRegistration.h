#pragma once
// What the remote-configuration module makes known: the configuration types the shipped
// ConfigLists may name and its load-time hook (after the first scene).
// Only the boot calls it, once, with the other modules' hooks.
namespace OrvendellGames::SolvaneModule {
void RegisterSolvane();
}

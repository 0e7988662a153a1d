#pragma once
// What the cross-promotion module makes known: its three view component types and its load-time
// hook (before the first scene, so its configuration reaches remote configuration before that
// starts). Only the boot calls it, once, with the other modules' hooks.
namespace OrvendellGames::FlarimondModule {
void RegisterFlarimond();
}

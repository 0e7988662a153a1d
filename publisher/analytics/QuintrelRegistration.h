#pragma once
// What the analytics module makes known: its load-time hook (after the first scene, once every
// service has registered in its own hook before it) and the placeholder services' hooks. Only the boot calls it, once, with the other modules' hooks; the
// boot also sets the consent gate (Quintrel::SetConsentGate).
namespace OrvendellGames::QuintrelModule {
void RegisterQuintrel();
}

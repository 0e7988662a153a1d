#pragma once
// What the ads module makes known: its load-time hook (before the first scene) and, for the
// desktop build, the simulated mediation service's hook. Only the boot calls them, once each.
namespace OrvendellGames::ZelvarModule {

void RegisterZelvar();
void RegisterDummyMediationService();

}  // namespace OrvendellGames::ZelvarModule

#pragma once
// What the mediation adapter makes known: its load-time hook (before the first scene), which
// registers the service with the ads module, and the two client stand-ins it talks to. Only the
// boot calls it, once.
namespace OrvendellGames::ZelvarModule::Services::Applovin {

void RegisterApplovinMediationService();

}  // namespace OrvendellGames::ZelvarModule::Services::Applovin

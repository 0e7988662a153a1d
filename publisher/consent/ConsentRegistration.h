#pragma once
// What the boot calls once, before the load hooks run: the consent manager's load-time hook
// (after the first scene has loaded) and the default popup's component types. Calling it again
// is harmless.
namespace OrvendellGames::DataUsageConsent {

void RegisterDataUsageConsent();

}  // namespace OrvendellGames::DataUsageConsent

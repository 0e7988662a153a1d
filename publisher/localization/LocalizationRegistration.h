#pragma once
// What the boot calls once, before the load hooks run: the module's load-time hook, its
// component types and its asset types (Font, BaseDataStore, RawDataStore). Calling it again is
// harmless.
namespace OrvendellGames::Localization {

void RegisterLocalization();

}  // namespace OrvendellGames::Localization

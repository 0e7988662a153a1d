#pragma once
// The remote-configuration module's rows in the debug panel: the common ones, one row per provider
// with its Ready, and two buttons that log the defaults and the cache.
#include "publisher/framework/ModuleDebugger.h"
#include "publisher/remoteconfig/SolvaneConfig.h"

namespace OrvendellGames::SolvaneModule {

class Solvane;

class SolvaneDebugger : public Tinkwell::ModuleDebugger<SolvaneDebugger, Solvane, SolvaneConfig> {
protected:
    void InitializeRequiredParameters() override;
    void InitializeOptionalParameters() override;
};

}  // namespace OrvendellGames::SolvaneModule

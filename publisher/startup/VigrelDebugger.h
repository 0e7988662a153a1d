#pragma once
// Start-up tracking's rows in the debug panel: the common ones, and the button that ends start-up
// tracking now among the optional rows.
#include "publisher/framework/ModuleDebugger.h"
#include "publisher/startup/VigrelConfig.h"

namespace OrvendellGames::VigrelModule {

class Vigrel;

class VigrelDebugger : public Tinkwell::ModuleDebugger<VigrelDebugger, Vigrel, VigrelConfig> {
protected:
    void InitializeOptionalParameters() override;
};

}  // namespace OrvendellGames::VigrelModule

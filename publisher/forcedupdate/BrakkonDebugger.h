#pragma once
// The forced-update module's rows in the debug panel: the common ones, the remote-bound switch and
// minimum version, and buttons that open the two store pages.
#include "publisher/forcedupdate/BrakkonConfig.h"
#include "publisher/framework/ModuleDebugger.h"

namespace OrvendellGames::BrakkonModule {

class Brakkon;

class BrakkonDebugger : public Tinkwell::ModuleDebugger<BrakkonDebugger, Brakkon, BrakkonConfig> {
protected:
    void InitializeRequiredParameters() override;
    void InitializeOptionalParameters() override;
};

}  // namespace OrvendellGames::BrakkonModule

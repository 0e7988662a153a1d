#pragma once
// The analytics module's rows in the debug panel: the common ones, then one row per registered
// service, in registration order, with its Ready.
#include "publisher/analytics/QuintrelConfig.h"
#include "publisher/framework/ModuleDebugger.h"

namespace OrvendellGames::QuintrelModule {

class Quintrel;

class QuintrelDebugger : public Tinkwell::ModuleDebugger<QuintrelDebugger, Quintrel, QuintrelConfig> {
protected:
    void InitializeRequiredParameters() override;
    void InitializeOptionalParameters() override;
};

}  // namespace OrvendellGames::QuintrelModule

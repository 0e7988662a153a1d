#pragma once
// The cross-promotion module's rows in the debug panel: the common ones and "Log JSON".
#include "publisher/crosspromo/FlarimondConfig.h"
#include "publisher/framework/ModuleDebugger.h"

namespace OrvendellGames::FlarimondModule {

class Flarimond;

class FlarimondDebugger : public Tinkwell::ModuleDebugger<FlarimondDebugger, Flarimond, FlarimondConfig> {
protected:
    void InitializeOptionalParameters() override;
};

}  // namespace OrvendellGames::FlarimondModule

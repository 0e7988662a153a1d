#pragma once
// The ads module's rows in the debug panel: the common ones, the service's Ready and the no-ads
// switch; in the optional part the service's debug menu and the rewarded video's state and
// buttons.
#include "publisher/ads/ZelvarConfig.h"
#include "publisher/framework/ModuleDebugger.h"

namespace OrvendellGames::ZelvarModule {

class Zelvar;

class ZelvarDebugger : public Tinkwell::ModuleDebugger<ZelvarDebugger, Zelvar, ZelvarConfig> {
protected:
    void InitializeRequiredParameters() override;
    void InitializeOptionalParameters() override;
};

}  // namespace OrvendellGames::ZelvarModule

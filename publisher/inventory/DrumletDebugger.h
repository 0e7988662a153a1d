#pragma once
// The inventory's rows in the debug panel: the common ones and, once the module has reported,
// one read-only quantity row per owned item, with a button that rebuilds them.
#include <cstdint>

#include "publisher/framework/ModuleDebugger.h"
#include "publisher/inventory/DrumletConfig.h"

namespace OrvendellGames::DrumletModule {

class Drumlet;

class DrumletDebugger : public Tinkwell::ModuleDebugger<DrumletDebugger, Drumlet, DrumletConfig> {
protected:
    void InitializeOptionalParameters() override;

private:
    uint64_t _build = 0;
};

}  // namespace OrvendellGames::DrumletModule

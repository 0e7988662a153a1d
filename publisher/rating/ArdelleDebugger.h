#pragma once
// The rating prompt's rows in the debug panel: the common ones and the "DontAskAgain" flag; a
// request button and the prompt settings among the optional rows.
#include "publisher/framework/ModuleDebugger.h"
#include "publisher/rating/ArdelleConfig.h"

namespace OrvendellGames::ArdelleModule {

class Ardelle;

class ArdelleDebugger : public Tinkwell::ModuleDebugger<ArdelleDebugger, Ardelle, ArdelleConfig> {
protected:
    void InitializeRequiredParameters() override;
    void InitializeOptionalParameters() override;
};

}  // namespace OrvendellGames::ArdelleModule

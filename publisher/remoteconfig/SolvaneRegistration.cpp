#include "publisher/remoteconfig/SolvaneRegistration.h"

#include "publisher/framework/GameConfig.h"
#include "publisher/remoteconfig/Solvane.h"

namespace OrvendellGames::SolvaneModule {

void RegisterSolvane() {
    // The framework's configuration may be named in the shipped ConfigLists.
    Solvane::RegisterConfigType<GameUtilities::Models::GameConfig>();
    Solvane::RegisterHooks(Engine::LoadPhase::AfterSceneLoad);
}

}  // namespace OrvendellGames::SolvaneModule

#include "publisher/remoteconfig/SolvaneRegistration.h"

#include "publisher/remoteconfig/Solvane.h"

namespace OrvendellGames::SolvaneModule {

void RegisterSolvane() { Solvane::RegisterHooks(Engine::LoadPhase::AfterSceneLoad); }

}  // namespace OrvendellGames::SolvaneModule

#pragma once
// The component decision-level templates carry: the level run time as it stands.
#include "game/Scripts/DecisionLevelSystem/Scripts/Level/DecisionsLevelBase.h"

namespace PelliquinStudio::Scripts::DecisionLevelSystem::Scripts {

class DecisionsLevel : public DecisionsLevelBase {
    PQ_COMPONENT(DecisionsLevel)
};

}  // namespace PelliquinStudio::Scripts::DecisionLevelSystem::Scripts

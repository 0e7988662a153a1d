/*
 * Passes the placed level's mechanic type to the mechanic bar, looking the level up anew on each
 * call instead of keeping it.
 */
#include "game/Scripts/UI/HudPanel.h"

#include "game/Scripts/Behaviours/LevelBehaviour.h"
#include "game/Scripts/Managers/LevelManager.h"

namespace PelliquinStudio::Scripts {

void HudPanel::PopulateView() {
    MechanicBar* bar = _mechanicBar.Get();
    const LevelBehaviour* level = LevelManager::PlacedLevel(GetGameManager());
    if (bar && level) bar->PrepareMechanicBar(level->LevelBehaviourData().LevelMechanicType);
}

}  // namespace PelliquinStudio::Scripts

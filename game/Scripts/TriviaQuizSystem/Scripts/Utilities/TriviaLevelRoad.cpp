#include "game/Scripts/TriviaQuizSystem/Scripts/Utilities/TriviaLevelRoad.h"

#include "engine/core/GameObject.h"
#include "game/Scripts/Managers/GameManager.h"
#include "game/Scripts/Managers/UIManager.h"
#include "game/Scripts/TriviaQuizSystem/Scripts/Panels/TriviaQuizContentPanel.h"

namespace PelliquinStudio::TriviaQuizSystem {

namespace {
Scripts::UIManager* Ui() {
    Scripts::GameManager* hub = Scripts::GameManager::Instance();
    return hub ? hub->UIManager.Get() : nullptr;
}
}  // namespace

// The level flow (LevelManager.CurrentLevel with its IsSpecialLevel and IsBossLevel) and the
// input hub (InputController.IsInputDeactivated) are not in the game yet: until they are, no
// level is ever placed, so there is no current level and no lock to set.
bool TriviaLevelRoad::HasCurrentLevel() { return false; }

bool TriviaLevelRoad::IsSpecialOrHardLevel() { return false; }

void TriviaLevelRoad::SetInputLock(bool) {}

void TriviaLevelRoad::SetInputLockInLevel(bool locked) {
    if (HasCurrentLevel()) SetInputLock(locked);
}

Engine::Transform* TriviaLevelRoad::PopupParent() {
    // The HUD (UIManager._inGamePanel) is not in the game yet: the popup opens on the canvas of
    // the chapter list until it is.
    TriviaQuizContentPanel* list = ContentPanel();
    if (!list) return nullptr;
    Engine::Transform* panel = list->transform();
    return panel->parent() ? panel->parent() : panel;
}

TriviaQuizContentPanel* TriviaLevelRoad::ContentPanel() {
    Scripts::UIManager* ui = Ui();
    return ui ? ui->triviaQuizContentPanel.Get() : nullptr;
}

}  // namespace PelliquinStudio::TriviaQuizSystem

/*
 * Answers the trivia mode's questions by walking from the hub to the manager concerned, and passes
 * input locks on to the input controller. It keeps no state, so each answer reflects the hub at
 * the moment of the call. A missing hub, manager or level ends the walk with null or false, so
 * callers have to check the pointers they get.
 */
#include "game/Scripts/TriviaQuizSystem/Scripts/Utilities/TriviaLevelRoad.h"

#include "engine/core/GameObject.h"
#include "game/Scripts/Behaviours/LevelBehaviour.h"
#include "game/Scripts/Controllers/InputController.h"
#include "game/Scripts/Managers/GameManager.h"
#include "game/Scripts/Managers/LevelManager.h"
#include "game/Scripts/Managers/UIManager.h"
#include "game/Scripts/TriviaQuizSystem/Scripts/Panels/TriviaQuizContentPanel.h"
#include "game/Scripts/UI/InGamePanel.h"

namespace PelliquinStudio::TriviaQuizSystem {

namespace {
Scripts::UIManager* Ui() {
    Scripts::GameManager* hub = Scripts::GameManager::Instance();
    return hub ? hub->UIManager.Get() : nullptr;
}
}  // namespace

namespace {
Scripts::LevelBehaviour* CurrentLevel() {
    Scripts::GameManager* hub = Scripts::GameManager::Instance();
    Scripts::LevelManager* levels = hub ? hub->LevelManager.Get() : nullptr;
    return levels ? levels->CurrentLevel() : nullptr;
}
}  // namespace

bool TriviaLevelRoad::HasCurrentLevel() { return CurrentLevel() != nullptr; }

// False also covers the case of no placed level; a caller that must tell that from an ordinary
// level asks HasCurrentLevel first.
bool TriviaLevelRoad::IsSpecialOrHardLevel() {
    const Scripts::LevelBehaviour* level = CurrentLevel();
    return level && (level->IsSpecialLevel() || level->IsBossLevel());
}

void TriviaLevelRoad::SetInputLock(bool locked) { Scripts::InputController::IsInputDeactivated(locked); }

void TriviaLevelRoad::SetInputLockInLevel(bool locked) {
    if (HasCurrentLevel()) SetInputLock(locked);
}

Engine::Transform* TriviaLevelRoad::PopupParent() {
    Scripts::UIManager* ui = Ui();
    if (Scripts::InGamePanel* hud = ui ? ui->_inGamePanel.Get() : nullptr) return hud->transform();
    // A scene without the HUD: the canvas of the chapter list.
    TriviaQuizContentPanel* list = ContentPanel();
    if (!list) return nullptr;
    Engine::Transform* panel = list->transform();
    // The popup becomes a sibling of the list, not its child; a list without a parent serves as
    // the parent itself.
    return panel->parent() ? panel->parent() : panel;
}

TriviaQuizContentPanel* TriviaLevelRoad::ContentPanel() {
    Scripts::UIManager* ui = Ui();
    return ui ? ui->triviaQuizContentPanel.Get() : nullptr;
}

}  // namespace PelliquinStudio::TriviaQuizSystem

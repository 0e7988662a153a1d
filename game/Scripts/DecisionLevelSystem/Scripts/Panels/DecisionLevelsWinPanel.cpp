/*
 * Shows the completion texts with a pulsing next button, and on the first accepted press completes
 * the level, hides the button and then raises the completion event for its listeners.
 */
#include "game/Scripts/DecisionLevelSystem/Scripts/Panels/DecisionLevelsWinPanel.h"

#include "engine/core/GameObject.h"
#include "game/Scripts/DecisionLevelSystem/Scripts/DecisionLevelsManager.h"

namespace PelliquinStudio::Scripts::DecisionLevelSystem::Scripts {

void DecisionLevelsWinPanel::Init() {
    if (Engine::Button* next = nextButton.Get()) PerformHeartBeatEffect(next->transform(), 3);
    ListenToLanguage();
}

void DecisionLevelsWinPanel::ToggleEvents(bool isToggled) {
    Engine::ListenToClicks(this, isToggled, {{nextButton, &DecisionLevelsWinPanel::OnNextButtonClicked}});
}

void DecisionLevelsWinPanel::ChangeTextLanguage() {
    SetText(headerText, kHeaderKey);
    SetText(nextButtonText, kNextKey);
}

void DecisionLevelsWinPanel::OnNextButtonClicked() {
    Scripts::DecisionLevelsManager* manager = Manager();
    // Without a manager the press is not used up, so a later one can still work.
    if (!manager || _isPressed) return;
    // Set before CompleteLevel, so that a click arriving during that call is ignored.
    _isPressed = true;
    manager->CompleteLevel();
    if (Engine::Button* next = nextButton.Get()) next->gameObject()->SetActive(false);
    if (manager->OnSendCompleteLevelEvent.HasSubscribers())
        manager->OnSendCompleteLevelEvent.Raise(DecisionLevelsManager::kCompleteEvent);
}

}  // namespace PelliquinStudio::Scripts::DecisionLevelSystem::Scripts

/*
 * Links the decision levels with the rest of the game through events. Game-wide events hide or
 * show the running decision level, a language change is passed on to the manager's own
 * subscribers, and the manager's created and transition-completed signals are reported to the
 * game's event manager. Start subscribes and OnDestroy unsubscribes. The show and hide handlers
 * have no effect while there is no current decision level.
 */
#include "game/Scripts/DecisionLevelSystem/Scripts/DecisionLevelsEventsHandler.h"

#include "engine/core/GameObject.h"
#include "game/Scripts/DecisionLevelSystem/Scripts/DecisionLevelsCanvasController.h"
#include "game/Scripts/DecisionLevelSystem/Scripts/DecisionLevelsManager.h"
#include "game/Scripts/DecisionLevelSystem/Scripts/Level/DecisionsLevelBase.h"
#include "game/Scripts/Managers/EventManager.h"
#include "game/Scripts/Managers/GameManager.h"
#include "game/Scripts/Managers/LevelManager.h"
#include "game/Scripts/Managers/LocalizationManager.h"
#include "game/Scripts/Managers/SpecialLevelManager.h"

namespace PelliquinStudio::Scripts::DecisionLevelSystem::Scripts {

using PelliquinStudio::Scripts::GameManager;

Scripts::DecisionLevelsManager* DecisionLevelsEventsHandler::DecisionLevelsManager() const {
    // The manager is looked up on this same object at first use and kept; while none is found,
    // each call looks again.
    if (!_decisionLevelsManager) _decisionLevelsManager = Engine::Ref<Scripts::DecisionLevelsManager>(GetComponent<Scripts::DecisionLevelsManager>());
    return _decisionLevelsManager.Get();
}

DecisionLevelsCanvasController* DecisionLevelsEventsHandler::CanvasController() const {
    Scripts::DecisionLevelsManager* manager = DecisionLevelsManager();
    return manager ? manager->CanvasController() : nullptr;
}

void DecisionLevelsEventsHandler::Start() { Toggle(true); }

void DecisionLevelsEventsHandler::OnDestroy() { Toggle(false); }

// Switching on takes the event sources from the hub; switching off takes the saved ones, so the
// handlers come off the objects they were added to even if the hub is gone or holds others.
void DecisionLevelsEventsHandler::Toggle(bool isOn) {
    GameManager* hub = GameManager::Instance();
    PelliquinStudio::Scripts::EventManager* events = isOn ? (hub ? hub->EventManager.Get() : nullptr) : _events.Get();
    PelliquinStudio::Scripts::LocalizationManager* localization =
        isOn ? (hub ? hub->LocalizationManager.Get() : nullptr) : _localization.Get();
    Scripts::DecisionLevelsManager* manager = isOn ? DecisionLevelsManager() : _subscribedManager.Get();
    auto toggle = [this, isOn](Engine::Event<>& event, void (DecisionLevelsEventsHandler::*handler)()) {
        event.Remove(this, handler);
        if (isOn) event.Add(this, handler);
    };
    // Each source is optional on its own: a missing one skips its events and the rest are still
    // connected.
    if (events) {
        toggle(events->OnSpecialLevelOpened, &DecisionLevelsEventsHandler::CloseLevelTemplate);
        toggle(events->OnSpecialLevelClosed, &DecisionLevelsEventsHandler::OpenLevelTemplate);
        toggle(events->OnClickedNextButton, &DecisionLevelsEventsHandler::CheckOpenCloseConditions);
        toggle(events->OnShowHomePagePanel, &DecisionLevelsEventsHandler::CloseLevelTemplate);
    }
    if (manager) {
        toggle(manager->OnDecisionLevelCreated, &DecisionLevelsEventsHandler::CreateDecisionLevel);
        toggle(manager->OnTransitionCompleted, &DecisionLevelsEventsHandler::DestroyDecisionLevel);
    }
    if (localization) toggle(localization->OnLanguageChanged, &DecisionLevelsEventsHandler::OnLanguageChanged);
    _events = isOn ? Engine::Ref<PelliquinStudio::Scripts::EventManager>(events) : nullptr;
    _localization = isOn ? Engine::Ref<PelliquinStudio::Scripts::LocalizationManager>(localization) : nullptr;
    _subscribedManager = isOn ? Engine::Ref<Scripts::DecisionLevelsManager>(manager) : nullptr;
}

// Only the gameplay holder is switched off; the level stays the manager's current one, so
// OpenLevelTemplate can bring it back.
void DecisionLevelsEventsHandler::CloseLevelTemplate() {
    Scripts::DecisionLevelsManager* manager = DecisionLevelsManager();
    DecisionsLevelBase* level = manager ? manager->GetCurrentDecisionLevel() : nullptr;
    if (Engine::GameObject* holder = level ? level->GameplayHolder() : nullptr) holder->SetActive(false);
}

void DecisionLevelsEventsHandler::OpenLevelTemplate() {
    Scripts::DecisionLevelsManager* manager = DecisionLevelsManager();
    DecisionsLevelBase* level = manager ? manager->GetCurrentDecisionLevel() : nullptr;
    if (!level) return;
    if (Engine::GameObject* holder = level->GameplayHolder()) holder->SetActive(true);
    // The canvas controller's object is switched on even when the level has no holder.
    if (DecisionLevelsCanvasController* controller = CanvasController()) controller->gameObject()->SetActive(true);
}

// Decides after a click on next whether the decision level shows. An Animal level in a chapter not
// yet complete hides it; a level of another type, a complete chapter or no current level shows it.
void DecisionLevelsEventsHandler::CheckOpenCloseConditions() {
    Scripts::DecisionLevelsManager* manager = DecisionLevelsManager();
    if (!manager || !manager->GetCurrentDecisionLevel()) return;
    GameManager* hub = GameManager::Instance();
    const PelliquinStudio::Scripts::LevelManager* levels = hub ? hub->LevelManager.Get() : nullptr;
    const LevelBehaviour* current = levels ? levels->CurrentLevel() : nullptr;
    const PelliquinStudio::Scripts::SpecialLevelManager* chapters = hub ? hub->SpecialLevelManager.Get() : nullptr;
    // False when the chapter manager is missing, so a current Animal level then hides the decision
    // level.
    const bool chapterCompleted = levels && chapters && chapters->GetIsComplete(levels->CurrentSpecialLevelChapterIndex());
    if (!current || current->LevelType() != LevelType::Animal || chapterCompleted)
        OpenLevelTemplate();
    else
        CloseLevelTemplate();
}

// Creates nothing itself: it answers the manager's OnDecisionLevelCreated by telling the game's
// event manager that a decision level is open.
void DecisionLevelsEventsHandler::CreateDecisionLevel() {
    GameManager* hub = GameManager::Instance();
    if (PelliquinStudio::Scripts::EventManager* events = hub ? hub->EventManager.Get() : nullptr) events->OpenDecisionLevel();
}

// The close is reported when the transition is signalled as complete, not on the manager's
// OnDecisionLevelDestroyed.
void DecisionLevelsEventsHandler::DestroyDecisionLevel() {
    GameManager* hub = GameManager::Instance();
    if (PelliquinStudio::Scripts::EventManager* events = hub ? hub->EventManager.Get() : nullptr) events->CloseDecisionLevel();
}

void DecisionLevelsEventsHandler::OnLanguageChanged() {
    Scripts::DecisionLevelsManager* manager = DecisionLevelsManager();
    // The OnLanguageChanged raised here is the manager's event, not this method, so the call does
    // not recurse.
    if (manager && manager->OnLanguageChanged.HasSubscribers()) manager->OnLanguageChanged.Raise();
}

}  // namespace PelliquinStudio::Scripts::DecisionLevelSystem::Scripts

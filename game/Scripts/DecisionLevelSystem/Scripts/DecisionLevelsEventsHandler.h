#pragma once
// Links the decision-levels manager on its object to the game's event hub and language signal:
// it hides and shows the running level's playing area on the hub's level-screen signals, raises
// the hub's decision-level signals on the manager's, and forwards every language change. Main thread.
#include "engine/core/Object.h"
#include "game/Scripts/Behaviours/CustomBehaviour.h"

namespace PelliquinStudio::Scripts {
class EventManager;
class LocalizationManager;
}  // namespace PelliquinStudio::Scripts

namespace PelliquinStudio::Scripts::DecisionLevelSystem::Scripts {

class DecisionLevelsCanvasController;
class DecisionLevelsManager;

class DecisionLevelsEventsHandler : public CustomBehaviour {
    PQ_COMPONENT(DecisionLevelsEventsHandler)
public:
    // The manager on this object, found on first use and kept.
    Scripts::DecisionLevelsManager* DecisionLevelsManager() const;
    DecisionLevelsCanvasController* CanvasController() const;

    void CloseLevelTemplate();
    void OpenLevelTemplate();
    void CheckOpenCloseConditions();
    void CreateDecisionLevel();
    void DestroyDecisionLevel();
    void OnLanguageChanged();

protected:
    void Start() override;
    void OnDestroy() override;

private:
    void Toggle(bool isOn);

    mutable Engine::Ref<Scripts::DecisionLevelsManager> _decisionLevelsManager;
    Engine::Ref<PelliquinStudio::Scripts::EventManager> _events;
    Engine::Ref<PelliquinStudio::Scripts::LocalizationManager> _localization;
    Engine::Ref<Scripts::DecisionLevelsManager> _subscribedManager;
};

}  // namespace PelliquinStudio::Scripts::DecisionLevelSystem::Scripts

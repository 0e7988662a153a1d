#pragma once
// Makes the decision levels' panels from the container's templates when the manager signals for
// them, and destroys them all before a level is created and when the mode is left. Main thread.
#include <memory>

#include "engine/core/Object.h"
#include "engine/data/Prefab.h"
#include "engine/ui/Canvas.h"
#include "game/Scripts/Behaviours/CustomBehaviour.h"

namespace PelliquinStudio::Scripts::DecisionLevelSystem::Scripts {

class DecisionLevelsFailPanel;
class DecisionLevelsGameOverPanel;
class DecisionLevelsManager;
class DecisionLevelsOfferPanel;
class DecisionLevelsWinPanel;
class TransitionPanel;

class DecisionLevelsCanvasController : public CustomBehaviour {
    PQ_COMPONENT(DecisionLevelsCanvasController)
public:
    static constexpr const char* kOfferManagerLog = "decision levels manager: ";
    static constexpr const char* kOfferContainerLog = "decision levels container: ";
    static constexpr const char* kOfferTemplateLog = "decision levels offer panel: ";

    Engine::Ref<Engine::Canvas> hudCanvas;
    Engine::Ref<Scripts::DecisionLevelsManager> decisionLevelsManager;

    // The panels made last of each kind, while they live (and are not on their way out).
    DecisionLevelsFailPanel* CurrentDecisionLevelFailPanel() const;
    DecisionLevelsGameOverPanel* CurrentDecisionLevelsGameOverPanel() const;
    DecisionLevelsOfferPanel* CurrentDecisionLevelOfferPanel() const;
    DecisionLevelsWinPanel* CurrentDecisionLevelWinPanel() const;
    TransitionPanel* CurrentTransitionPanel() const;  // never set

    void OnSetHudCanvas();
    void OnSetWinFailPanelCanvas() {}
    void CreateGameOverPanel();
    void CreateFailPanel();
    void CreateWinPanel();
    void CreateOfferPanel();
    void CreateTransitionPanel() {}
    void TransitionCompleted() { TryDestroy(); }
    // Destroys the offer, win, game-over and fail panels, each when present, and forgets them.
    void TryDestroy();
    // Destroys the fail panel alone (a second chance was given).
    void DestroyFailPanel();

    void Reflect(Engine::Visitor& v) override {
        v.Field("hudCanvas", hudCanvas);
        v.Field("decisionLevelsManager", decisionLevelsManager);
    }

protected:
    void Start() override;
    void OnDestroy() override;

private:
    void Toggle(bool isOn);
    // The panel made from the template under parent; none (logged) without either.
    template <class T>
    T* Make(const std::shared_ptr<Engine::Prefab>& panelTemplate, Engine::Transform* parent, const char* what);

    Engine::Ref<DecisionLevelsFailPanel> _failPanel;
    Engine::Ref<DecisionLevelsGameOverPanel> _gameOverPanel;
    Engine::Ref<DecisionLevelsOfferPanel> _offerPanel;
    Engine::Ref<DecisionLevelsWinPanel> _winPanel;
    Engine::Ref<TransitionPanel> _transitionPanel;
    Engine::Ref<Scripts::DecisionLevelsManager> _subscribed;
};

}  // namespace PelliquinStudio::Scripts::DecisionLevelSystem::Scripts

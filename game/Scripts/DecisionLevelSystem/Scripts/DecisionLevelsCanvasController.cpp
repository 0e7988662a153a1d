/*
 * Turns the manager's signals into panels on screen, tracking at most one panel of each kind.
 * Start subscribes the handlers and OnDestroy takes them off; in between, a signal leads to a
 * Create method, which drops the former panel of that kind, instantiates the template and
 * remembers the result. The offer goes under the manager's current target canvas, the other panels
 * under this object's own transform.
 */
#include "game/Scripts/DecisionLevelSystem/Scripts/DecisionLevelsCanvasController.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/data/Prefab.h"
#include "game/Scripts/DecisionLevelSystem/Scripts/DecisionLevelsManager.h"
#include "game/Scripts/DecisionLevelSystem/Scripts/Panels/DecisionLevelsFailPanel.h"
#include "game/Scripts/DecisionLevelSystem/Scripts/Panels/DecisionLevelsGameOverPanel.h"
#include "game/Scripts/DecisionLevelSystem/Scripts/Panels/DecisionLevelsOfferPanel.h"
#include "game/Scripts/DecisionLevelSystem/Scripts/Panels/DecisionLevelsWinPanel.h"
#include "game/Scripts/DecisionLevelSystem/Scripts/Panels/TransitionPanel.h"

namespace PelliquinStudio::Scripts::DecisionLevelSystem::Scripts {

namespace {

// A reference can still resolve to an object already marked for destruction, so such a panel
// counts as gone for the getters and for DestroyPanel.
template <class T>
T* Alive(const Engine::Ref<T>& ref) {
    T* panel = ref.Get();
    return panel && !panel->gameObject()->IsDestroyPending() ? panel : nullptr;
}

// The reference is cleared even when the panel was already gone, and a panel with destruction
// pending is not destroyed a second time.
template <class T>
void DestroyPanel(Engine::Ref<T>& ref) {
    if (T* panel = Alive(ref)) Engine::Destroy(panel->gameObject());
    ref = {};
}

}  // namespace

DecisionLevelsFailPanel* DecisionLevelsCanvasController::CurrentDecisionLevelFailPanel() const { return Alive(_failPanel); }
DecisionLevelsGameOverPanel* DecisionLevelsCanvasController::CurrentDecisionLevelsGameOverPanel() const {
    return Alive(_gameOverPanel);
}
DecisionLevelsOfferPanel* DecisionLevelsCanvasController::CurrentDecisionLevelOfferPanel() const { return Alive(_offerPanel); }
DecisionLevelsWinPanel* DecisionLevelsCanvasController::CurrentDecisionLevelWinPanel() const { return Alive(_winPanel); }
TransitionPanel* DecisionLevelsCanvasController::CurrentTransitionPanel() const { return Alive(_transitionPanel); }

void DecisionLevelsCanvasController::Start() { Toggle(true); }

void DecisionLevelsCanvasController::OnDestroy() { Toggle(false); }

// Switching off works from _subscribed, the manager the handlers were added to, since
// decisionLevelsManager is a public field and may have changed or emptied by then.
void DecisionLevelsCanvasController::Toggle(bool isOn) {
    Scripts::DecisionLevelsManager* manager = isOn ? decisionLevelsManager.Get() : _subscribed.Get();
    if (!manager) {
        if (isOn) Engine::Log::Error("DecisionLevelsCanvasController: there is no decision-levels manager to answer", this);
        return;
    }
    auto toggle = [this, isOn](Engine::Event<>& event, void (DecisionLevelsCanvasController::*handler)()) {
        // Removing before adding keeps a repeated Toggle(true) from registering a handler twice,
        // which would run it twice for one signal.
        event.Remove(this, handler);
        if (isOn) event.Add(this, handler);
    };
    toggle(manager->OnSetPanelTransform, &DecisionLevelsCanvasController::OnSetHudCanvas);
    toggle(manager->OnSuccessPanelAppeared, &DecisionLevelsCanvasController::OnSetWinFailPanelCanvas);
    toggle(manager->OnFailPanelCalled, &DecisionLevelsCanvasController::OnSetWinFailPanelCanvas);
    toggle(manager->OnGameOverPanelAppeared, &DecisionLevelsCanvasController::CreateGameOverPanel);
    toggle(manager->OnFailPanelAppeared, &DecisionLevelsCanvasController::CreateFailPanel);
    toggle(manager->OnSuccessPanelAppeared, &DecisionLevelsCanvasController::CreateWinPanel);
    toggle(manager->OnOfferPanelCalled, &DecisionLevelsCanvasController::CreateOfferPanel);
    toggle(manager->OnBeforeDecisionLevelCreated, &DecisionLevelsCanvasController::TryDestroy);
    toggle(manager->OnDecisionLevelDestroyed, &DecisionLevelsCanvasController::CreateTransitionPanel);
    toggle(manager->OnTransitionCompleted, &DecisionLevelsCanvasController::TransitionCompleted);
    _subscribed = isOn ? Engine::Ref<Scripts::DecisionLevelsManager>(manager) : Engine::Ref<Scripts::DecisionLevelsManager>{};
}

void DecisionLevelsCanvasController::OnSetHudCanvas() {
    if (Scripts::DecisionLevelsManager* manager = decisionLevelsManager.Get()) manager->CurrentTargetCanvas = hudCanvas;
}

// A missing template, a missing parent and a template whose object lacks a T all end in the same
// log line and a null result, which the caller stores as no panel.
template <class T>
T* DecisionLevelsCanvasController::Make(const std::shared_ptr<Engine::Prefab>& panelTemplate, Engine::Transform* parent,
                                        const char* what) {
    Engine::GameObject* created = panelTemplate && parent ? panelTemplate->Instantiate(parent) : nullptr;
    T* panel = created ? created->GetComponent<T>() : nullptr;
    if (!panel) {
        // The object exists but has no T, so no panel reference could lead back to it; left alone
        // it would stay on screen untracked.
        if (created) Engine::Destroy(created);
        Engine::Log::Error(std::string("DecisionLevelsCanvasController: the ") + what + " cannot be shown (no template or no screen to show it on)", this);
    }
    return panel;
}

namespace {

// Null when either the manager or its container is missing; the Create methods then return early
// and leave an existing panel in place.
const DecisionLevelsContainerData* ContainerOf(const Engine::Ref<DecisionLevelsManager>& manager) {
    const DecisionLevelsManager* m = manager.Get();
    return m ? m->DecisionLevelsContainerData() : nullptr;
}

}  // namespace

void DecisionLevelsCanvasController::CreateGameOverPanel() {
    const DecisionLevelsContainerData* container = ContainerOf(decisionLevelsManager);
    if (!container) return;
    // The old banner goes before the new one is made, so when Make fails none is left; the fail
    // and win panels follow the same order.
    DestroyPanel(_gameOverPanel);
    _gameOverPanel = Make<DecisionLevelsGameOverPanel>(container->DecisionLevelsGameOverPanel(), transform(), "game-over banner");
}

void DecisionLevelsCanvasController::CreateFailPanel() {
    const DecisionLevelsContainerData* container = ContainerOf(decisionLevelsManager);
    if (!container) return;
    DestroyPanel(_failPanel);
    _failPanel = Make<DecisionLevelsFailPanel>(container->DecisionLevelsFailPanel(), transform(), "fail panel");
}

void DecisionLevelsCanvasController::CreateWinPanel() {
    const DecisionLevelsContainerData* container = ContainerOf(decisionLevelsManager);
    if (!container) return;
    DestroyPanel(_winPanel);
    _winPanel = Make<DecisionLevelsWinPanel>(container->DecisionLevelsWinPanel(), transform(), "win panel");
}

void DecisionLevelsCanvasController::CreateOfferPanel() {
    // Must come first: it sets the canvas read from the manager below, so the offer does not
    // depend on OnSetPanelTransform having been raised.
    OnSetHudCanvas();
    Scripts::DecisionLevelsManager* manager = decisionLevelsManager.Get();
    const DecisionLevelsContainerData* container = ContainerOf(decisionLevelsManager);
    // Logged before the check below, so a missing manager or container shows up as "none" instead
    // of a silent return.
    Engine::Log::Info(std::string(kOfferManagerLog) + (manager ? manager->gameObject()->name : "none"));
    Engine::Log::Info(std::string(kOfferContainerLog) + (container ? std::string(DecisionLevelsContainerData::kConfigName) : "none"));
    Engine::Log::Info(std::string(kOfferTemplateLog) +
                      (container && container->DecisionLevelsOfferPanel() ? container->DecisionLevelsOfferPanel()->name : "none"));
    if (!manager || !container) return;
    // An offer still open is replaced, never stacked under the new one.
    DestroyPanel(_offerPanel);
    // Without a canvas the parent is null and Make logs the failure, by which time the former
    // offer is already destroyed.
    Engine::Canvas* canvas = manager->CurrentTargetCanvas.Get();
    _offerPanel = Make<DecisionLevelsOfferPanel>(container->DecisionLevelsOfferPanel(), canvas ? canvas->transform() : nullptr,
                                                 "decision-level offer");
}

// With no panel open this only clears empty references, so the two signals that lead here can
// arrive one after the other.
void DecisionLevelsCanvasController::TryDestroy() {
    DestroyPanel(_offerPanel);
    DestroyPanel(_winPanel);
    DestroyPanel(_gameOverPanel);
    DestroyPanel(_failPanel);
}

void DecisionLevelsCanvasController::DestroyFailPanel() { DestroyPanel(_failPanel); }

}  // namespace PelliquinStudio::Scripts::DecisionLevelSystem::Scripts

/*
 * Animates an offer box and turns a click on its play button into a new decision level. Init
 * starts the tweens, Dispose kills those of the box and the shine, and ToggleEvents connects the
 * button. The click handler asks the manager for the level and checks that one is active before it
 * reports the click and switches the HUD.
 */
#include "game/Scripts/DecisionLevelSystem/Scripts/Panels/DecisionLevelsOfferPanel.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/tween/TransformTweens.h"
#include "game/Scripts/DecisionLevelSystem/Scripts/DecisionLevelsManager.h"
#include "game/Scripts/Managers/GameManager.h"
#include "game/Scripts/UI/InGamePanel.h"

namespace PelliquinStudio::Scripts::DecisionLevelSystem::Scripts {

namespace {

// A turn of 180 degrees about the view axis every 2.5 s, without end.
Engine::Tween Spin(Engine::Transform* target) {
    // Relative, incremental loops each add 180 degrees to where the last one ended, 0 to 180 and
    // then 180 to 360, so the shine does not jump back; the linear ease keeps its speed even.
    return Engine::DOLocalRotate(target, {0, 0, 180}, 2.5f, Engine::RotateMode::FastBeyond360)
        .SetRelative()
        .SetEase(Engine::Ease::Linear)
        .SetLoops(-1, Engine::LoopType::Incremental);
}

}  // namespace

void DecisionLevelsOfferPanel::Init() {
    _scaleContainerSequence.Kill();
    if (Engine::RectTransform* box = container.Get()) {
        box->transform()->SetLocalScale(Engine::Vector3{0, 0, 0});
        // The box stays at scale 0 for 0.15 s and is full size after 0.3 s.
        _scaleContainerSequence = Engine::DOScale(box->transform(), 1.0f, 0.15f).SetEase(Engine::Ease::OutBack).SetDelay(0.15f);
    }
    _shineSequence.Kill();
    if (Engine::Image* light = shine.Get()) _shineSequence = Spin(light->transform());
    if (Engine::Button* play = playButton.Get()) PerformHeartBeatEffect(play->transform(), 2);
    ListenToLanguage();
}

void DecisionLevelsOfferPanel::Dispose() {
    _scaleContainerSequence.Kill();
    // The spin has no end of its own, so it has to be killed here.
    _shineSequence.Kill();
}

void DecisionLevelsOfferPanel::ToggleEvents(bool isToggled) {
    Engine::ListenToClicks(this, isToggled, {{playButton, &DecisionLevelsOfferPanel::OnPlayButtonClicked}});
}

void DecisionLevelsOfferPanel::ChangeTextLanguage() {
    SetText(animalLevelText, kTitleKey);
    SetText(playButtonText, kPlayKey);
}

void DecisionLevelsOfferPanel::OnPlayButtonClicked() {
    Scripts::DecisionLevelsManager* manager = Manager();
    if (!manager || _isPressed) return;
    // Set before the level is made, so a further click returns above; this method never clears it.
    _isPressed = true;
    manager->CreateDecisionLevel(false);
    // A level that could not be made leaves the main level and its HUD as they are, without the offer.
    if (!manager->HasAnyDecisionLevelActive()) {
        Engine::Destroy(gameObject());
        return;
    }
    manager->OnSendOfferPopupClickEvent.Raise(DecisionLevelsManager::kPopupClickEvent);
    if (auto* hud = PelliquinStudio::Scripts::InGamePanel::Of(PelliquinStudio::Scripts::GameManager::Instance()))
        hud->SetPanelForAnimalLevel(false);
}

}  // namespace PelliquinStudio::Scripts::DecisionLevelSystem::Scripts

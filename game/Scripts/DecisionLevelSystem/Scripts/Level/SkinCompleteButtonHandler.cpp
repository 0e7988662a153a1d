/*
 * Scales two buttons in and out and passes their clicks on to the level as events. ScaleUp
 * attaches the click listeners and ScaleDown removes them, and both leave the animation to Grow. A
 * return click starts the level's DisappearSkinCompleteButtons routine, while a complete click
 * calls ScaleDown directly.
 */
#include "game/Scripts/DecisionLevelSystem/Scripts/Level/SkinCompleteButtonHandler.h"

#include "engine/core/GameObject.h"
#include "engine/tween/TransformTweens.h"
#include "game/Scripts/DecisionLevelSystem/Scripts/Level/DecisionsLevelBase.h"

namespace PelliquinStudio::Scripts::DecisionLevelSystem::Scripts {

namespace {

void Grow(Engine::Button* button, bool in) {
    if (!button) return;
    Engine::Transform* t = button->transform();
    if (button->gameObject()) button->gameObject()->SetActive(true);
    // A grow and a shrink can follow each other within 0.25 s, so the old tween must go before
    // both write the same scale.
    Engine::DOKill(t);
    if (in) {
        t->SetLocalScale({0, 0, 0});
        Engine::DOScale(t, 1.0f, SkinCompleteButtonHandler::kScaleDuration).SetEase(Engine::Ease::OutBack);
    } else {
        // Shrinks from whatever scale the button has now; the button stays active at scale 0.
        Engine::DOScale(t, 0.0f, SkinCompleteButtonHandler::kScaleDuration).SetEase(Engine::Ease::InOutSine);
    }
}

}  // namespace

void SkinCompleteButtonHandler::Listen(bool listen) {
    Engine::ListenToClicks(this, listen,
                           {{returnButton, &SkinCompleteButtonHandler::OnReturnClicked},
                            {completeButton, &SkinCompleteButtonHandler::OnCompleteClicked}});
}

void SkinCompleteButtonHandler::ScaleUp() {
    Listen(false);  // one listener each, however often they come back
    Listen(true);
    Grow(returnButton.Get(), true);
    Grow(completeButton.Get(), true);
}

void SkinCompleteButtonHandler::ScaleDown() {
    Listen(false);
    Grow(returnButton.Get(), false);
    Grow(completeButton.Get(), false);
}

void SkinCompleteButtonHandler::OnReturnClicked() {
    DecisionsLevelBase* level = decisionsLevelBase.Get();
    if (!level) return;
    Engine::StartRoutine(this, level->DisappearSkinCompleteButtons());
    level->OnSkinReturnButtonClicked.Raise();
}

void SkinCompleteButtonHandler::OnCompleteClicked() {
    DecisionsLevelBase* level = decisionsLevelBase.Get();
    // Without a level the click does nothing, and the buttons keep their size and listeners.
    if (!level) return;
    level->OnSkinCompleteButtonClicked.Raise();
    ScaleDown();
}

void SkinCompleteButtonHandler::OnDestroy() { Listen(false); }

}  // namespace PelliquinStudio::Scripts::DecisionLevelSystem::Scripts

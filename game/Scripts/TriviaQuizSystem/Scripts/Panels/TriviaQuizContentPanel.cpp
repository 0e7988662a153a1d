/*
 * Opens and closes the list of chapter cards and scrolls it to the player's card. ShowPanel has
 * the trivia manager build the cards under the layout, and HidePanel has it destroy them. A scroll
 * therefore comes after ShowPanel, or its closing pulse finds no card.
 */
#include "game/Scripts/TriviaQuizSystem/Scripts/Panels/TriviaQuizContentPanel.h"

#include "engine/tween/DOTween.h"
#include "engine/tween/DOVirtual.h"
#include "engine/tween/TransformTweens.h"
#include "game/Scripts/Managers/GameManager.h"
#include "game/Scripts/TriviaQuizSystem/Scripts/Card/TriviaQuizCardController.h"
#include "game/Scripts/TriviaQuizSystem/Scripts/TriviaQuizManager.h"
#include "game/Scripts/TriviaQuizSystem/Scripts/Utilities/TriviaLevelRoad.h"

namespace PelliquinStudio::TriviaQuizSystem {

namespace {
TriviaQuizManager* Trivia(const Scripts::GameManager* hub) { return hub ? hub->TriviaQuizManager.Get() : nullptr; }
}  // namespace

void TriviaQuizContentPanel::Initialize(Scripts::UIManager* uiManager) {
    UIPanel::Initialize(uiManager);
    ToggleButton(true);
}

void TriviaQuizContentPanel::ToggleButton(bool listen) {
    // Removing first, whatever listen says, keeps a second call with true from subscribing twice.
    Engine::ListenToClicks(this, false, {{closeButton, &TriviaQuizContentPanel::HidePanel}});
    if (listen) Engine::ListenToClicks(this, true, {{closeButton, &TriviaQuizContentPanel::HidePanel}});
}

void TriviaQuizContentPanel::ShowPanel() {
    UIPanel::ShowPanel();
    isPanelShown = true;
    if (TriviaQuizManager* trivia = Trivia(GetGameManager())) {
        Engine::RectTransform* layout = triviaQuizLayout.Get();
        trivia->CreateTriviaQuizController(layout ? layout->transform() : nullptr);
    }
    TriviaLevelRoad::SetInputLockInLevel(true);
}

void TriviaQuizContentPanel::HidePanel() {
    UIPanel::HidePanel();
    isPanelShown = false;
    if (TriviaQuizManager* trivia = Trivia(GetGameManager())) trivia->RemoveTriviaQuizController();
    TriviaLevelRoad::SetInputLockInLevel(false);
}

void TriviaQuizContentPanel::GoToActiveCardNormalizedPosition(bool isInstant) {
    TriviaQuizManager* trivia = Trivia(GetGameManager());
    if (!trivia) return;
    // Brings the index up to date with the player's level; the pulse at the end relies on it as
    // well.
    trivia->FindActiveCardIndex();
    // The scroll position is 1 at the top, while the card fraction is 0 there, hence the flip: the
    // second of five cards has fraction 0.25 and target 0.75.
    const float target = 1 - trivia->ActiveCardIndexF();
    Engine::Ref<Scripts::ImprovedScrollView> view = scrollView;
    if (isInstant) {
        if (auto* v = view.Get()) v->SetNormalizedPosition({0, target});
        return;
    }
    // The tween's callbacks hold Refs, not pointers, because the view or the manager may be
    // destroyed before the half second is over.
    Engine::Ref<TriviaQuizManager> manager(trivia);
    Engine::DOVirtual::Float(1, target, kScrollDuration,
                             [view](float value) {
                                 if (auto* v = view.Get()) v->SetNormalizedPosition({0, value});
                             })
        .SetEase(Engine::Ease::InOutSine)
        .SetTarget(this)
        .OnComplete([manager] {
            TriviaQuizManager* m = manager.Get();
            TriviaQuizCardController* card = m ? m->GetActiveQuizCardController() : nullptr;
            if (!card) return;
            Engine::Transform* t = card->transform();
            // Relative scaling adds 0.1 to the card's present scale and the second, backward loop
            // takes it off again: 1 to 1.1 to 1 in 0.5 s.
            Engine::DOScale(t, kPulseScale, kPulseDuration)
                .SetRelative()
                .SetEase(Engine::Ease::Linear)
                .SetLoops(2, Engine::LoopType::Yoyo);
        });
}

}  // namespace PelliquinStudio::TriviaQuizSystem

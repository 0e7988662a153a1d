#pragma once
// The trivia chapter list, a main panel of the UI manager: while shown it holds the chapter cards
// in a multi-touch scroll view and, inside a level, the input lock. Hiding it destroys the cards.
#include "engine/core/Object.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "game/Scripts/UI/ImprovedScrollView.h"
#include "game/Scripts/UI/UIPanel.h"

namespace PelliquinStudio::TriviaQuizSystem {

class TriviaQuizContentPanel : public Scripts::UIPanel {
    PQ_COMPONENT(TriviaQuizContentPanel)
public:
    static constexpr float kScrollDuration = 0.5f;
    static constexpr float kPulseScale = 0.1f;
    static constexpr float kPulseDuration = 0.25f;

    Engine::Ref<Scripts::ImprovedScrollView> scrollView;
    Engine::Ref<Engine::RectTransform> triviaQuizLayout;
    Engine::Ref<Engine::RectTransform> quizLayout;  // not read by the game
    Engine::Ref<Engine::Button> closeButton;
    bool isPanelShown = false;

    using UIPanel::Initialize;
    void Initialize(Scripts::UIManager* uiManager) override;
    void ShowPanel() override;
    void HidePanel() override;
    // Scrolls to the card that matches the player's progress: at once, or over 0.5 s from the
    // top and then a pulse of that card.
    void GoToActiveCardNormalizedPosition(bool isInstant);
    // Listens to the close control (or stops).
    void ToggleButton(bool listen);

    void Reflect(Engine::Visitor& v) override {
        v.Field("scrollView", scrollView);
        v.Field("triviaQuizLayout", triviaQuizLayout);
        v.Field("quizLayout", quizLayout);
        v.Field("closeButton", closeButton);
    }
};

}  // namespace PelliquinStudio::TriviaQuizSystem

#pragma once
// The holder of the main panels: code reaches a panel through its field here and calls it
// directly (there is no panel stack). Initialize builds UIPanels in the fixed order, initializes
// each panel and hides its object, then shows the panels that open with the scene.
//
// A panel that a later feature builds has its place marked below; it joins by its field, its
// entry in Reflect and its place in PanelsInOrder (and in ShownAtStart or FontPanels when it
// belongs there).
#include <memory>
#include <vector>

#include "engine/media/SkeletonAnimation.h"
#include "engine/ui/Font.h"
#include "game/Scripts/Behaviours/CustomBehaviour.h"
#include "game/Scripts/Behaviours/TransitionBehaviour.h"
#include "game/Scripts/UI/AdsNotReadyPanel.h"
#include "game/Scripts/UI/CrossPromoPanel.h"
#include "game/Scripts/UI/DiamondPanel.h"
#include "game/Scripts/TriviaQuizSystem/Scripts/Panels/TriviaQuizContentPanel.h"
#include "game/Scripts/UI/FinishPanel.h"
#include "game/Scripts/UI/LanguagePanel.h"
#include "game/Scripts/UI/MainMenuPanel.h"
#include "game/Scripts/UI/MoviePanel.h"
#include "game/Scripts/UI/SettingsPanel.h"
#include "game/Scripts/UI/SpecialLevelPanel.h"
#include "game/Scripts/UI/HudPanel.h"
#include "game/Scripts/UI/InGamePanel.h"
#include "game/Scripts/UI/UIPanel.h"
#include "game/TimeEvent/Scripts/TimeEventPanel.h"

namespace PelliquinStudio::Scripts {

class UIManager : public CustomBehaviour {
    PQ_COMPONENT(UIManager)
public:
    Engine::Ref<MoviePanel> moviePanel;
    Engine::Ref<MainMenuPanel> mainMenuPanel;
    Engine::Ref<Scripts::HudPanel> hudPanel;
    Engine::Ref<Scripts::DiamondPanel> diamondPanel;
    Engine::Ref<Scripts::InGamePanel> _inGamePanel;
    Engine::Ref<Scripts::FinishPanel> finishPanel;
    Engine::Ref<SettingsPanel> settingsPanel;
    Engine::Ref<Scripts::SpecialLevelPanel> SpecialLevelPanel;
    // The scene's transition sweep; this manager does not touch it.
    Engine::Ref<Engine::SkeletonAnimation> TransitionEffect;
    Engine::Ref<Scripts::CrossPromoPanel> CrossPromoPanel;
    // The sweep around hard and special levels.
    Engine::Ref<Scripts::TransitionBehaviour> TransitionBehaviour;
    Engine::Ref<Scripts::LanguagePanel> LanguagePanel;
    Engine::Ref<Scripts::AdsNotReadyPanel> AdsNotReadyPanel;
    Engine::Ref<TriviaQuizSystem::TriviaQuizContentPanel> triviaQuizContentPanel;
    Engine::Ref<Scripts::TimeEventPanel> TimeEventPanel;
    // Filled by Initialize, in initialization order.
    std::vector<Engine::Ref<UIPanel>> UIPanels;
    // Used only by ChangeFont.
    std::shared_ptr<Engine::Font> NewFont;

    using CustomBehaviour::Initialize;
    void Initialize(GameManager* gameManager) override;
    // Every active text under the font panels takes NewFont.
    void ChangeFont();
    // Starts the sweep with no completion action.
    void ActivateTransition() {
        if (Scripts::TransitionBehaviour* sweep = TransitionBehaviour.Get()) sweep->StartTransition();
    }

    void Reflect(Engine::Visitor& v) override {
        v.Field("moviePanel", moviePanel);
        v.Field("mainMenuPanel", mainMenuPanel);
        v.Field("diamondPanel", diamondPanel);
        v.Field("hudPanel", hudPanel);
        v.Field("_inGamePanel", _inGamePanel);
        v.Field("finishPanel", finishPanel);
        v.Field("settingsPanel", settingsPanel);
        v.Field("SpecialLevelPanel", SpecialLevelPanel);
        v.Field("TransitionEffect", TransitionEffect);
        v.Field("CrossPromoPanel", CrossPromoPanel);
        v.Field("TransitionBehaviour", TransitionBehaviour);
        v.Field("LanguagePanel", LanguagePanel);
        v.Field("AdsNotReadyPanel", AdsNotReadyPanel);
        v.Field("triviaQuizContentPanel", triviaQuizContentPanel);
        v.Field("TimeEventPanel", TimeEventPanel);
        v.Field("NewFont", NewFont);
    }

protected:
    // The panels that exist, in initialization order: movie, main menu, HUD, diamond, finish,
    // settings, in-game, special level, cross-promotion, language, ads-not-ready, trivia
    // content, timed event.
    virtual std::vector<UIPanel*> PanelsInOrder() const;
    // Shown at the end of Initialize, in order: in-game, movie, HUD, timed event.
    virtual std::vector<UIPanel*> ShownAtStart() const;
    // ChangeFont's panels: movie, main menu, HUD, diamond, finish, settings, in-game, special
    // level, cross-promotion, language, ads-not-ready.
    virtual std::vector<UIPanel*> FontPanels() const;
};

}  // namespace PelliquinStudio::Scripts

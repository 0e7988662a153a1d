#pragma once
// The level end: once the level flow says a level is finished, the panel waits for the level's
// finish to settle, shows the level-completed text with confetti and the completion sound, waits,
// raises the ready-for-interstitial signal, waits again and shows one screen: the win panel, the
// lose panel or the hard-level offer (the chapter-finished screen of the special levels joins
// here with the chapter screens). Content binds the screens' controls to the level flow: next to
// "ContinueToNextLevel", retry to "RetryCurrentLevel". Every level start hides the screens again.
// Main thread; the waits are routines on scaled game time.
#include "engine/core/Routine.h"
#include "engine/render/ParticleSystem.h"
#include "engine/ui/Text.h"
#include "game/Scripts/Behaviours/CustomButton.h"
#include "game/Scripts/UI/BossLevelOfferPanel.h"
#include "game/Scripts/UI/UIPanel.h"
#include "game/Tools/FloatingSprites.h"

namespace PelliquinStudio::Scripts {

class FinishPanel : public UIPanel {
    PQ_COMPONENT(FinishPanel)
public:
    static constexpr const char* kCompletedKey = "LCOMPLETE";
    static constexpr const char* kDelayLog = "delay time : ";
    // The level's finish settles before the text and confetti show.
    static constexpr double kSettleSeconds = 0.75;
    // From the ready-for-interstitial signal to the screen.
    static constexpr double kChoiceSeconds = 1.0;
    static constexpr float kDefaultIntersDelayTime = 2.0f;
    // The hard-level offer follows main-series levels 10, 20, ..., 100: the advanced counter ends
    // in 1 and is at most this.
    static constexpr int kLastHardLevelOffer = 101;

    // The screens a level end can show.
    enum class Screen { Win, Lose, BossLevelOffer, SpecialLevelFinish };
    // What the choice of screen reads at the level's end.
    struct LevelEnd {
        bool isSuccess = true;
        bool isSpecialLevel = false;
        bool isHardLevel = false;
        int specialLevelIndexInChapter = 0;
        bool isAnySpecialChapterUncompleted = false;
        bool isHardLevelsActive = false;
        // The main-series counter, already advanced past a finished main-series level.
        int currentLevelId = 1;
    };
    // The first rule that applies: the third level of a special chapter ends on the chapter-
    // finished screen while chapters remain, else on the win panel; a main-series level whose
    // advanced counter ends in 1, up to 101, ends on the hard-level offer while the remote switch
    // is on; otherwise the win panel, or the lose panel for a failure.
    static Screen ChooseScreen(const LevelEnd& end);

    Engine::Ref<Engine::GameObject> WinPanel;
    Engine::Ref<Engine::GameObject> LosePanel;
    Engine::Ref<Scripts::CustomButton> ButtonNext;
    Engine::Ref<Scripts::CustomButton> ButtonRetry;
    Engine::Ref<BossLevelOfferPanel> _bossLevelOfferPanel;
    float _delayForConfetti = 0;
    float _delayForFinishPage = 0;
    // _specialLevelFinishPanel (the chapter-finished screen) joins with the chapter screens.
    Engine::Ref<Engine::ParticleSystem> _confettiParticleSystem;
    Engine::Ref<Engine::Text> _completedText;
    // The pause before the ready-for-interstitial signal; the debug options may replace it.
    float _intersDelayTime = kDefaultIntersDelayTime;
    // Not driven by the level end.
    Engine::Ref<Tools::FloatingSprites> _currentFloatingSprites;

    // _delayForConfetti + _delayForFinishPage, set at initialization; nothing reads it.
    float FinishPanelActivationTotalDelay() const { return _finishPanelActivationTotalDelay; }

    using UIPanel::Initialize;
    void Initialize(Scripts::UIManager* uiManager) override;
    void ChangeTextLanguage() override;
    // On every level finish: the panel shows and a level-end routine starts.
    void SetWinLosePanel(bool isSuccess);
    // On every level start (and when a hard level starts): every screen, the confetti and the
    // completed text hide.
    void RefreshPanels();
    void UpdateIntersDelayTimeWithDebugOptions(float delay) { _intersDelayTime = delay; }
    // The buttons' own click actions do nothing: content binds what they do.
    void ClickNext() {}
    void ClickRetry() {}

    // The screen the last level end chose; none before the first.
    bool HasChosenScreen() const { return _hasChosen; }
    Screen ChosenScreen() const { return _chosen; }

    void Reflect(Engine::Visitor& v) override {
        v.Field("WinPanel", WinPanel);
        v.Field("LosePanel", LosePanel);
        v.Field("ButtonNext", ButtonNext);
        v.Field("ButtonRetry", ButtonRetry);
        v.Field("_bossLevelOfferPanel", _bossLevelOfferPanel);
        v.Field("_delayForConfetti", _delayForConfetti);
        v.Field("_delayForFinishPage", _delayForFinishPage);
        v.Field("_confettiParticleSystem", _confettiParticleSystem);
        v.Field("_completedText", _completedText);
        v.Field("_intersDelayTime", _intersDelayTime);
        v.Field("_currentFloatingSprites", _currentFloatingSprites);
    }

protected:
    void OnDestroy() override;

private:
    void ListenToLevelRoad(bool listen);
    Engine::Routine LevelEndRoutine(bool isSuccess);
    // The facts of the level end as the hub reads now; a level that is gone counts as a
    // main-series level.
    LevelEnd ReadLevelEnd(bool isSuccess, int currentLevelId) const;
    void Show(Screen screen);

    float _finishPanelActivationTotalDelay = 0;
    bool _hasChosen = false;
    Screen _chosen = Screen::Win;
};

}  // namespace PelliquinStudio::Scripts

PQ_ENUM_NAMES(PelliquinStudio::Scripts::FinishPanel::Screen, {"Win", 0}, {"Lose", 1}, {"BossLevelOffer", 2},
              {"SpecialLevelFinish", 3});

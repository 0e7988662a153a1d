#pragma once
// The HUD over a running level: the level title, the level's prompt, the hint button with its two
// badges, the settings button, the ten-level progress bar of the main series (up to level 100),
// the chapter star bar of a special level, the special-level button with a chapter's icon (it
// opens the chapter list) and the trivia button. A main panel, shown from the start of the game
// scene. The level flow fills it when it places a level; it follows level starts, level ends and
// hint use on the event hub, and the language on the localization manager. Content binds the hint
// button to "HintButtonClicked", the special-level button and the special level's back button to
// "ShowSpecialLevelPanel" and the close-special-level button to "CloseSpecialLevel". Main thread.
#include <string>
#include <string_view>

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/Scripts/UI/SpecialLevelProgressBar.h"
#include "game/Scripts/UI/UIPanel.h"

namespace PelliquinStudio::Scripts {

class LevelBehaviour;
class SpecialLevelManager;
enum class LevelType;

class InGamePanel : public UIPanel {
    PQ_COMPONENT(InGamePanel)
public:
    static constexpr const char* kLevelKey = "LEVEL";
    static constexpr const char* kHardLevelKey = "HARD LEVEL";
    // The progress bar is for the first hundred levels.
    static constexpr int kLastLevelWithProgressBar = 100;
    static constexpr float kProgressFillTime = 0.7f;
    // The special-level button's icon is drawn once the scene's panels are up, then anew every
    // fifth level (1, 6, 11, ...).
    static constexpr double kFirstIconDelay = 0.1;
    static constexpr int kIconLevelSpan = 5;
    // The title of a special level whose chapter the chapters asset does not hold.
    static constexpr const char* kSpecialLevelsKey = "SPECIAL_LEVELS";

    Engine::Ref<Engine::Text> _levelText;
    Engine::Ref<Engine::Text> _promptText;
    Engine::Ref<Engine::Button> _settingsButton;
    Engine::Ref<Engine::Text> _brainCurrencyText;
    Engine::Ref<Engine::Button> _hintButton;
    Engine::Ref<Engine::GameObject> _hintButtonParent;
    // The hint button's badges: a video to watch, and the hints owned with their count.
    Engine::Ref<Engine::Image> _hintButtonRewardedIcon;
    Engine::Ref<Engine::Image> _hintButtonExistHintIcon;
    Engine::Ref<Engine::Text> _hintButtonHintCountText;
    Engine::Ref<Engine::Button> _closeSpecialLevelButton;
    Engine::Ref<Engine::GameObject> _progressBar;
    Engine::Ref<Engine::Image> _progressBarFillingImage;
    Engine::Ref<SpecialLevelProgressBar> _specialLevelProgressBar;
    Engine::Ref<Engine::Button> _specialLevelButton;
    Engine::Ref<Engine::Button> _specialLevelBackButton;
    Engine::Ref<Engine::Image> _shine;  // authored look only
    Engine::Ref<Engine::GameObject> _specialLevelUIContainer;
    Engine::Ref<Engine::GameObject> _normalLevelUIContainer;
    Engine::Ref<Engine::GameObject> _triviaButton;

    Engine::Button* CloseSpecialLevelButton() const { return _closeSpecialLevelButton.Get(); }
    // The HUD of a hub's UI manager; none when any of them is missing.
    static InGamePanel* Of(const GameManager* hub);

    using UIPanel::Initialize;
    // The base, then the level road's and the language's signals, the progress bar hidden for
    // good past level 100, and the special-level button's first icon 0.1 s later.
    void Initialize(Scripts::UIManager* uiManager) override;

    // At a level start: the hint button shows.
    void LevelStarted();
    // At a level end (the flag is not read): the hint button hides, the progress bar fills for
    // the finished level and the star bar lights the chapter's advanced position.
    void LevelFinished(bool success);

    // The level flow's fill of a placed level (the arguments are not read): the prompt's colour,
    // the progress bar at the level's place in its group of ten (the star bar hidden), the hint
    // badges. Nothing without a placed level.
    void PopulateView(const std::string& levelLabel = {}, const std::string& levelName = {});
    // The title (the chapter's own title, hard level or "LEVEL" and the number, number first for
    // "ar" and "he"),
    // its font and the prompt in the active language; one language subscription remains. The
    // texts are left alone without a placed level.
    void ChangeTextLanguage() override;
    void SetSpecialAndNormalLevelPanels(bool isSpecialLevel);
    // Shown, the button takes a chapter's icon when one is due.
    void SetSpecialLevelButton(bool isActive);
    void SetSpecialLevelBackButton(bool isActive);
    // A special level shows its chapter's star bar in place of the progress bar, lit up to the
    // level's position in its chapter.
    void SetSpecialLevelProgressBarOnLevelStart();
    void SetSpecialLevelProgressBarOnLevelComplete();
    // Hard levels show neither bar.
    void CloseProgressBars();
    // The special-level button's icon: a chapter still to play drawn at random, at levels 1, 6,
    // 11, ... (any level on initialization); with every chapter completed the icon stays.
    void UpdateSpecialLevelIcon(bool onInitialize);
    // The chapter list over the level, input locked, scrolled to its top and filled.
    void ShowSpecialLevelPanel();
    // A decision level hides the normal HUD while it is open.
    void SetPanelForAnimalLevel(bool isActive);

    void ActivateHintButtons();
    // Asks the placed level for a hint when it has a pointer and a target; the granted hint
    // hides the button.
    void HintButtonClicked();
    // The settings button opens the settings over the level with input locked, or closes them
    // when open; the settings' close button closes them. Both leave the lock cleared once closed.
    void OpenSettings();
    void CloseSettings();
    bool IsSettingsOpen() const { return _isSettingsOpen; }
    void CloseHintButtons();
    void CloseHintButtonParent();
    // Hints are unlimited: neither badge shows.
    void UpdateHintButtonVisual();
    void UpdateBrainCurrencyValue(int currencyAmount);

    // The progress bar's fill when level n starts: 0.0 for the first of a group of ten up to 0.9
    // for the tenth.
    static float ProgressAtLevelStart(int levelNumber);
    // Its fill once the level before n (the flow's counter has already moved on to n) is done:
    // 0.1 up to 1.0 for the tenth.
    static float ProgressAtLevelEnd(int nextLevelNumber);

    bool ReceiveMessage(std::string_view method, const Engine::MessageArgument& argument) override;

    void Reflect(Engine::Visitor& v) override {
        v.Field("_levelText", _levelText);
        v.Field("_promptText", _promptText);
        v.Field("_settingsButton", _settingsButton);
        v.Field("_brainCurrencyText", _brainCurrencyText);
        v.Field("_hintButton", _hintButton);
        v.Field("_hintButtonParent", _hintButtonParent);
        v.Field("_hintButtonRewardedIcon", _hintButtonRewardedIcon);
        v.Field("_hintButtonExistHintIcon", _hintButtonExistHintIcon);
        v.Field("_hintButtonHintCountText", _hintButtonHintCountText);
        v.Field("_closeSpecialLevelButton", _closeSpecialLevelButton);
        v.Field("_progressBar", _progressBar);
        v.Field("_progressBarFillingImage", _progressBarFillingImage);
        v.Field("_specialLevelProgressBar", _specialLevelProgressBar);
        v.Field("_specialLevelButton", _specialLevelButton);
        v.Field("_specialLevelBackButton", _specialLevelBackButton);
        v.Field("_shine", _shine);
        v.Field("_specialLevelUIContainer", _specialLevelUIContainer);
        v.Field("_normalLevelUIContainer", _normalLevelUIContainer);
        v.Field("_triviaButton", _triviaButton);
    }

protected:
    void OnDestroy() override;

private:
    bool _isSettingsOpen = false;
    LevelBehaviour* PlacedLevel() const;
    // What the placed level is: its own type, or what the level flow placed it as (hard and
    // special levels may play main-series level objects).
    Scripts::LevelType KindOf(const LevelBehaviour& level) const;
    SpecialLevelManager* SpecialLevels() const;
    static Engine::Routine FirstSpecialLevelIcon(Engine::Ref<Scripts::UIManager> ui);
    void ListenToLevelRoad(bool listen);
    // The title of the placed level in the active language.
    std::string LevelTitle(const LevelBehaviour& level, const std::string& languageCode) const;
    void SetProgressBarOnLevelComplete();
};

}  // namespace PelliquinStudio::Scripts

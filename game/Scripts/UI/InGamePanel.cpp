/*
 * Keeps the HUD in step with the level being played. The level flow calls in to fill and switch
 * it, while level, hint and language signals call back through subscriptions made in Initialize
 * and dropped in OnDestroy. Managers and the placed level are looked up again on each use, and
 * KindOf decides what that level counts as, so that the title and the progress bar follow the same
 * answer. Button presses arrive by name through ReceiveMessage. Besides its widget references the
 * panel keeps one flag, whether the settings are open, which changes together with the input lock.
 */
#include "game/Scripts/UI/InGamePanel.h"

#include <algorithm>
#include <variant>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/tween/UiTweens.h"
#include "engine/tween/TransformTweens.h"
#include "game/Scripts/Behaviours/LevelBehaviour.h"
#include "game/Scripts/Controllers/InputController.h"
#include "game/Scripts/Controllers/HintUtilityController.h"
#include "game/Scripts/Data/PlayerData.h"
#include "game/Scripts/Managers/EventManager.h"
#include "game/Scripts/Managers/GameManager.h"
#include "game/Scripts/Managers/LevelManager.h"
#include "game/Scripts/Managers/LocalizationManager.h"
#include "game/Scripts/Managers/SpecialLevelManager.h"
#include "game/Scripts/Managers/UIManager.h"
#include "game/Scripts/UI/PanelLanguage.h"
#include "game/Scripts/UI/SettingsPanel.h"
#include "game/Scripts/UI/SpecialLevelPanel.h"
#include "game/TimeEvent/Scripts/SubscribeOnce.h"
#include "game/Tools/TransformTools.h"
#include "game/Tools/Utilities.h"

namespace PelliquinStudio::Scripts {

using Data::PlayerData;
using Tools::TransformTools;

namespace {

// A reference that resolves to null is skipped, so callers can switch a widget without checking
// that it was assigned.
void SetActive(const Engine::Ref<Engine::GameObject>& object, bool isActive) {
    if (Engine::GameObject* go = object.Get()) go->SetActive(isActive);
}

template <class C>
void SetActive(const Engine::Ref<C>& component, bool isActive) {
    TransformTools::SetActive(component.Get(), isActive);
}

// The level number as the level flow plays it (a damaged counter below 1 plays as 1).
int CurrentLevelNumber() { return std::max(PlayerData::CurrentLevelId(), 1); }

}  // namespace

// The order of the tests matters: a level that is both special and a boss counts as special. The
// flow's placement is consulted only when the level calls itself normal, so a normal level object
// placed as a hard one comes out as HardLevel, while other types are returned unchanged. Without a
// level manager the level's own type stands.
LevelType InGamePanel::KindOf(const LevelBehaviour& level) const {
    if (level.IsSpecialLevel() || level.LevelType() == LevelType::SpecialLevel) return LevelType::SpecialLevel;
    if (level.IsBossLevel() || level.LevelType() == LevelType::HardLevel) return LevelType::HardLevel;
    const GameManager* hub = GetGameManager();
    const LevelManager* levels = hub ? hub->LevelManager.Get() : nullptr;
    // A decision level is registered by its own system, not placed by the flow.
    if (levels && level.LevelType() == LevelType::NormalLevel) return levels->PlacedLevelType();
    return level.LevelType();
}

namespace {
bool IsSpecialOrHard(LevelType kind) { return kind == LevelType::SpecialLevel || kind == LevelType::HardLevel; }
}  // namespace

// Null when the hub or its manager is missing, so callers test the result before they read
// chapters from it.
SpecialLevelManager* InGamePanel::SpecialLevels() const {
    const GameManager* hub = GetGameManager();
    return hub ? hub->SpecialLevelManager.Get() : nullptr;
}

void InGamePanel::Initialize(Scripts::UIManager* uiManager) {
    UIPanel::Initialize(uiManager);
    ListenToLevelRoad(true);
    ListenToLanguage(this, &InGamePanel::ChangeTextLanguage, true);
    // Level 100 keeps the bar and level 101 loses it. PopulateView has to repeat this test because
    // it first switches the bar on for whatever level is placed.
    if (PlayerData::CurrentLevelId() > kLastLevelWithProgressBar) SetActive(_progressBar, false);
    // The UI manager stays active while it switches its panels off after their start.
    if (uiManager) Engine::StartRoutine(uiManager, FirstSpecialLevelIcon(Engine::Ref<Scripts::UIManager>(uiManager)));
}

// Static, and given the UI manager instead of a panel pointer: the panel is looked up after the
// wait, so one that is gone by then is skipped. Passing true bypasses the every-fifth-level test,
// so a first icon is drawn whichever level the player is on.
Engine::Routine InGamePanel::FirstSpecialLevelIcon(Engine::Ref<Scripts::UIManager> ui) {
    co_await Engine::WaitForSeconds(kFirstIconDelay);
    if (InGamePanel* hud = ui ? ui->_inGamePanel.Get() : nullptr) hud->UpdateSpecialLevelIcon(true);
}

// Serves both directions, so that a signal added here is also removed on destruction. A missing
// event hub is reported only when subscribing; during teardown the managers may already be gone,
// which is no error.
void InGamePanel::ListenToLevelRoad(bool listen) {
    GameManager* hub = GetGameManager();
    if (EventManager* events = hub ? hub->EventManager.Get() : nullptr) {
        SubscribeOnce(events->OnLevelStarted, this, &InGamePanel::LevelStarted, listen);
        SubscribeOnce(events->OnLevelFinished, this, &InGamePanel::LevelFinished, listen);
        SubscribeOnce(events->OnHintUsed, this, &InGamePanel::UpdateHintButtonVisual, listen);
    } else if (listen) {
        Engine::Log::Error("InGamePanel: there is no event hub to follow the levels on", this);
    }
    if (HintUtilityController* hints = hub ? hub->HintUtilityController.Get() : nullptr)
        SubscribeOnce(hints->OnHintCountChanged, this, &InGamePanel::UpdateHintButtonVisual, listen);
}

void InGamePanel::OnDestroy() {
    ListenToLevelRoad(false);
    ListenToLanguage(this, &InGamePanel::ChangeTextLanguage, false);
}

InGamePanel* InGamePanel::Of(const GameManager* hub) {
    const Scripts::UIManager* ui = hub ? hub->UIManager.Get() : nullptr;
    return ui ? ui->_inGamePanel.Get() : nullptr;
}

LevelBehaviour* InGamePanel::PlacedLevel() const { return LevelManager::PlacedLevel(GetGameManager()); }

void InGamePanel::LevelStarted() { ActivateHintButtons(); }

void InGamePanel::LevelFinished(bool) {
    SetActive(_hintButton, false);
    // Both calls are made whatever kind of level ended, and each decides for itself whether it
    // applies: the first returns for special and hard levels, the second when the star bar is
    // hidden.
    SetProgressBarOnLevelComplete();
    SetSpecialLevelProgressBarOnLevelComplete();
}

// Level 7 gives 0.7 - 0.1 = 0.6, and level 21 has remainder 1 and gives 0. Level 20 has remainder
// 0, for which the formula would give -0.1, so the tenth level of a group has its own case.
// Numbers below 1 are treated as 1.
float InGamePanel::ProgressAtLevelStart(int levelNumber) {
    const int inGroup = std::max(levelNumber, 1) % 10;
    return inGroup == 0 ? 0.9f : static_cast<float>(inGroup) / 10 - 0.1f;
}

// The argument is the next level, so one is taken off first: 8 means level 7 is done and gives
// 0.7. With 11, level 10 is done and the remainder is 0, which has to read as a full bar and not
// as an empty one.
float InGamePanel::ProgressAtLevelEnd(int nextLevelNumber) {
    // A damaged counter below 2 counts as one level done (and never wraps round).
    const int done = (nextLevelNumber > 1 ? nextLevelNumber - 1 : 1) % 10;
    return done == 0 ? 1.0f : static_cast<float>(done) / 10;
}

void InGamePanel::PopulateView(const std::string&, const std::string&) {
    const LevelBehaviour* level = PlacedLevel();
    if (!level) return;
    if (Engine::Text* prompt = _promptText.Get()) prompt->color = level->PromptTextColor();
    // This resets both bars for an ordinary level. SetSpecialLevelProgressBarOnLevelStart sets
    // them the other way round, so for a special level it has to run after this method, or the
    // star bar would be hidden again.
    SetActive(_progressBar, true);
    SetActive(_specialLevelProgressBar, false);
    UpdateHintButtonVisual();
    const int levelNumber = CurrentLevelNumber();
    if (levelNumber > kLastLevelWithProgressBar) {
        SetActive(_progressBar, false);
        return;
    }
    // Special and hard levels do not count towards the group of ten, so the fill keeps the amount
    // it had.
    if (IsSpecialOrHard(KindOf(*level))) return;
    if (Engine::Image* fill = _progressBarFillingImage.Get()) {
        // A fill still running from the last level end stops where it is.
        Engine::DOKill(fill);
        // The value continues from the previous level's end: level 7 ends at 0.7 and level 8
        // starts at 0.7, so the bar does not jump. After the full bar of level 10, level 11 starts
        // again from 0.
        fill->SetFillAmount(ProgressAtLevelStart(levelNumber));
    }
}

// Works from the stored counter, which must already point at the next level when the level-end
// signal arrives. The kind test needs a placed level; when there is none, the fill runs as for an
// ordinary level.
void InGamePanel::SetProgressBarOnLevelComplete() {
    const LevelBehaviour* level = PlacedLevel();
    if (level && IsSpecialOrHard(KindOf(*level))) return;
    if (Engine::Image* fill = _progressBarFillingImage.Get()) {
        // An earlier fill still running would compete with the new one for the same image, so it
        // is stopped first.
        Engine::DOKill(fill);
        Engine::DOFillAmount(fill, ProgressAtLevelEnd(PlayerData::CurrentLevelId()), kProgressFillTime);
    }
}

// An empty string means there is no localization manager. Otherwise the kind picks the wording,
// and only an ordinary level's title carries a number.
std::string InGamePanel::LevelTitle(const LevelBehaviour& level, const std::string& languageCode) const {
    const GameManager* hub = GetGameManager();
    const LocalizationManager* localization = hub ? hub->LocalizationManager.Get() : nullptr;
    if (!localization) return {};
    const bool rightToLeft = Tools::Utilities::IsRightToLeft(languageCode);
    const LevelType kind = KindOf(level);
    if (kind == LevelType::SpecialLevel) {
        // The chapter's title is shown as authored, in every language.
        const LevelManager* levels = hub->LevelManager.Get();
        const SpecialLevelManager* store = SpecialLevels();
        const Data::SpecialLevelsAsset* chapters = store ? store->SpecialLevelsAsset() : nullptr;
        // Without a level manager the id is -1, and that is the number the error below reports if
        // no chapter is found for it.
        const int id = levels ? levels->SpecialLevelId() : -1;
        if (const Data::SpeciaLevelDataContainer* chapter = chapters ? chapters->Container(id) : nullptr)
            return chapter->HeaderText;
        Engine::Log::Error("InGamePanel: the chapters asset holds no chapter " + std::to_string(id) + " to title the level", this);
        const std::string word = localization->LocalizedText(kSpecialLevelsKey);
        return rightToLeft ? Tools::Utilities::ShapeRightToLeft(word) : word;
    }
    if (kind == LevelType::HardLevel) {
        const std::string word = localization->LocalizedText(kHardLevelKey);
        return rightToLeft ? Tools::Utilities::ShapeRightToLeft(word) : word;
    }
    const std::string word = localization->LocalizedText(kLevelKey);
    const std::string number = std::to_string(CurrentLevelNumber());
    // Only the word is shaped for right-to-left; the digits are joined on afterwards. Level 12
    // reads as the word, a space and 12, or as 12, a space and the shaped word.
    return rightToLeft ? number + " " + Tools::Utilities::ShapeRightToLeft(word) : word + " " + number;
}

void InGamePanel::ChangeTextLanguage() {
    // The subscription is dropped here and renewed on the last line. An early return between the
    // two would leave the panel deaf to later language changes, which is why a missing hub or
    // level skips a block and does not leave the method.
    ListenToLanguage(this, &InGamePanel::ChangeTextLanguage, false);
    UIPanel::ChangeTextLanguage();
    const GameManager* hub = GetGameManager();
    const LevelBehaviour* level = PlacedLevel();
    if (hub && level) {
        const std::string code = LocalizationManager::GetActiveLanguageCode();
        if (Engine::Text* title = _levelText.Get()) {
            title->text = LevelTitle(*level, code);
            title->font = hub->FontFor(code);
        }
        PopulateTexts({_promptText.Get()}, {level->LevelBehaviourData().PromptLocalizationTextKey});
    }
    ListenToLanguage(this, &InGamePanel::ChangeTextLanguage, true);
}

void InGamePanel::SetSpecialAndNormalLevelPanels(bool isSpecialLevel) {
    SetActive(_specialLevelUIContainer, isSpecialLevel);
    SetActive(_normalLevelUIContainer, !isSpecialLevel);
}

void InGamePanel::SetSpecialLevelButton(bool isActive) {
    SetActive(_specialLevelButton, isActive);
    if (isActive) UpdateSpecialLevelIcon(false);
}

void InGamePanel::UpdateSpecialLevelIcon(bool onInitialize) {
    // On level 6 the remainder by 5 is 1 and a new icon is drawn; on level 7 it is 2 and the
    // present icon stays.
    if (!onInitialize && CurrentLevelNumber() % kIconLevelSpan != 1) return;
    const SpecialLevelManager* store = SpecialLevels();
    const Data::SpecialLevelsAsset* chapters = store ? store->SpecialLevelsAsset() : nullptr;
    if (!chapters) return;
    const std::vector<Data::SpecialLevelLoadData> left = store->GetUnCompletedSpecialLevels();
    if (left.empty()) return;
    // Relies on Range leaving out its upper bound: with three chapters left, the index is 0, 1 or
    // 2. An empty list would have no valid index, hence the return above.
    const Data::SpecialLevelLoadData& drawn = left[static_cast<size_t>(Engine::Random::Range(0, static_cast<int>(left.size())))];
    // An entry is its chapter's container by its order id.
    const Data::SpeciaLevelDataContainer* chapter = chapters->Container(drawn.OrderId);
    Engine::Image* icon = _specialLevelButton ? _specialLevelButton->GetComponent<Engine::Image>() : nullptr;
    if (!chapter || !chapter->IconSprite) {
        Engine::Log::Warning("InGamePanel: chapter " + std::to_string(drawn.OrderId) + " has no icon; the button keeps its own", this);
        return;
    }
    // The image is null when the button is unset or carries none, and the draw then changes
    // nothing.
    if (icon) icon->sprite = chapter->IconSprite;
}

void InGamePanel::ShowSpecialLevelPanel() {
    const Scripts::UIManager* ui = GetGameManager() ? GetGameManager()->UIManager.Get() : nullptr;
    SpecialLevelPanel* list = ui ? ui->SpecialLevelPanel.Get() : nullptr;
    if (!list) {
        Engine::Log::Error("InGamePanel: there is no chapter list to open", this);
        return;
    }
    // Input is locked only once the list is known to exist; locking it before the check would
    // leave the level without input and with no list open.
    InputController::IsInputDeactivated(true);
    list->ShowPanel();
    list->SetScrollViewPosition();
    list->PopulateView();
}

void InGamePanel::SetSpecialLevelBackButton(bool isActive) { SetActive(_specialLevelBackButton, isActive); }

void InGamePanel::SetSpecialLevelProgressBarOnLevelStart() {
    SetActive(_progressBar, false);
    SpecialLevelProgressBar* stars = _specialLevelProgressBar.Get();
    if (!stars) return;
    stars->gameObject()->SetActive(true);
    // The reset comes before the managers are checked, so if one is missing the bar stays as the
    // reset left it and does not keep the previous level's position.
    stars->SetProgressBarAsDefault();
    const LevelManager* levels = GetGameManager() ? GetGameManager()->LevelManager.Get() : nullptr;
    const SpecialLevelManager* store = SpecialLevels();
    if (levels && store) stars->SetProgressBar(store->GetIndexInChapter(levels->SpecialLevelId()));
}

void InGamePanel::SetSpecialLevelProgressBarOnLevelComplete() {
    // Only a shown bar has stars to light: a main-series level's end reads no chapter (a game
    // without chapters has none to read), and the next chapter start lights the bar afresh.
    SpecialLevelProgressBar* stars = _specialLevelProgressBar.Get();
    if (!stars || !stars->gameObject()->activeSelf()) return;
    const LevelManager* levels = GetGameManager() ? GetGameManager()->LevelManager.Get() : nullptr;
    const SpecialLevelManager* store = SpecialLevels();
    if (levels && store) stars->SetProgressBar(store->GetIndexInChapter(levels->SpecialLevelId()));
}

void InGamePanel::CloseProgressBars() {
    SetActive(_progressBar, false);
    SetActive(_specialLevelProgressBar, false);
}

// The flag is the wanted state of the normal HUD, not of the animal level: false clears the
// widgets away while such a level is open, true brings them back.
void InGamePanel::SetPanelForAnimalLevel(bool isActive) {
    SetActive(_normalLevelUIContainer, isActive);
    SetActive(_progressBar, isActive);
    SetActive(_levelText, isActive);
    SetActive(_promptText, isActive);
    SetActive(_hintButton, isActive);
    SetActive(_triviaButton, isActive);
}

// CloseHintButtonParent switches off both the button and its parent object, so both have to be
// switched on again here.
void InGamePanel::ActivateHintButtons() {
    SetActive(_hintButton, true);
    SetActive(_hintButtonParent, true);
}

void InGamePanel::HintButtonClicked() {
    LevelBehaviour* level = PlacedLevel();
    if (!level || !level->HintBehaviour() || !level->HintModule()) return;
    const GameManager* hub = GetGameManager();
    // A missing controller does not block the request; the hint is then passed on as not free.
    const HintUtilityController* hints = hub ? hub->HintUtilityController.Get() : nullptr;
    // The callback may run after this method has returned, so it holds a reference and resolves it
    // at that moment instead of capturing a raw pointer to the panel.
    const Engine::Ref<InGamePanel> self(this);
    level->ActivateHintOnLevel(
        [self] {
            if (InGamePanel* panel = self.Get()) panel->CloseHintButtons();
        },
        hints && hints->IsHintFree());
}

void InGamePanel::CloseHintButtons() { SetActive(_hintButton, false); }

void InGamePanel::CloseHintButtonParent() {
    SetActive(_hintButton, false);
    SetActive(_hintButtonParent, false);
}

// Runs on hint use, on a change of the hint count and on each fill of a placed level, so a badge
// switched on elsewhere goes off again at the next of these.
void InGamePanel::UpdateHintButtonVisual() {
    SetActive(_hintButtonRewardedIcon, false);
    SetActive(_hintButtonExistHintIcon, false);
}

void InGamePanel::UpdateBrainCurrencyValue(int currencyAmount) {
    if (Engine::Text* text = _brainCurrencyText.Get()) text->text = std::to_string(currencyAmount);
}

// The toggle goes by the flag, not by whether the settings are visible. Whatever hides the
// settings therefore has to go through CloseSettings, or the next press would close instead of
// open. The flag is set last, so a failed attempt leaves it false and the button can be pressed
// again.
void InGamePanel::OpenSettings() {
    if (_isSettingsOpen) {
        CloseSettings();
        return;
    }
    const Scripts::UIManager* ui = GetGameManager() ? GetGameManager()->UIManager.Get() : nullptr;
    SettingsPanel* settings = ui ? ui->settingsPanel.Get() : nullptr;
    if (!settings) {
        Engine::Log::Error("InGamePanel: there is no settings panel to open", this);
        return;
    }
    settings->ShowPanel();
    InputController::IsInputDeactivated(true);
    settings->OpenPanel(_settingsButton.Get());
    _isSettingsOpen = true;
}

void InGamePanel::CloseSettings() {
    const Scripts::UIManager* ui = GetGameManager() ? GetGameManager()->UIManager.Get() : nullptr;
    if (SettingsPanel* settings = ui ? ui->settingsPanel.Get() : nullptr)
        if (Engine::GameObject* go = settings->gameObject()) go->SetActive(false);
    // The flag and the input lock are cleared even when no settings panel is found, so input does
    // not stay locked behind a panel that is gone.
    _isSettingsOpen = false;
    InputController::IsInputDeactivated(false);
}

// The names must match the bindings in the content exactly. Only messages without an argument are
// matched here; a known name that comes with an argument goes to the base class, as does an
// unknown name.
bool InGamePanel::ReceiveMessage(std::string_view method, const Engine::MessageArgument& argument) {
    if (std::holds_alternative<std::monostate>(argument)) {
        if (method == "HintButtonClicked") {
            HintButtonClicked();
            return true;
        }
        if (method == "OpenSettings") {
            OpenSettings();
            return true;
        }
        if (method == "CloseSettings") {
            CloseSettings();
            return true;
        }
        if (method == "ShowSpecialLevelPanel") {
            ShowSpecialLevelPanel();
            return true;
        }
        // The close-special-level button leaves the chapter for the main series.
        if (method == "CloseSpecialLevel") {
            // The message counts as handled even without a level manager, so the base class is not
            // asked about it.
            if (LevelManager* levels = GetGameManager() ? GetGameManager()->LevelManager.Get() : nullptr) levels->CloseSpecialLevel();
            return true;
        }
    }
    return UIPanel::ReceiveMessage(method, argument);
}

}  // namespace PelliquinStudio::Scripts

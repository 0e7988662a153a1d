/*
 * Plays special-level chapters until the given number is used up. Act answers the chapter-finished
 * screen first, then an open chapter list, and otherwise opens that list from the HUD at the start
 * of a normal level. Both screens choose through ChooseTopCard, which spends a chapter and raises
 * the flag that LeftTheLevel hands on. After the HUD press, Holds keeps the player still until the
 * list is open or the wait runs out.
 */
#include "app/autoplay/SpecialLevelStrategy.h"

#include <cmath>

#include "app/autoplay/TapStrategy.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "game/Scripts/Behaviours/CustomButton.h"
#include "game/Scripts/Behaviours/LevelBehaviour.h"
#include "game/Scripts/Controllers/InputController.h"
#include "game/Scripts/Managers/GameManager.h"
#include "game/Scripts/Managers/LevelManager.h"
#include "game/Scripts/Managers/SpecialLevelManager.h"
#include "game/Scripts/Managers/UIManager.h"
#include "game/Scripts/UI/FinishPanel.h"
#include "game/Scripts/UI/InGamePanel.h"
#include "game/Scripts/UI/SpecialLevelFinishPanel.h"
#include "game/Scripts/UI/SpecialLevelPanel.h"
#include "game/Scripts/UI/SpecialLevelPanelElement.h"

namespace App::Autoplay {

namespace {

using namespace PelliquinStudio::Scripts;

SpecialLevelPanel* ChapterList() {
    const GameManager* hub = GameManager::Instance();
    const UIManager* ui = hub ? hub->UIManager.Get() : nullptr;
    return ui ? ui->SpecialLevelPanel.Get() : nullptr;
}

bool IsOpen(const SpecialLevelPanel& list) {
    // Being active isn't enough: a list that is fully transparent or not interactable counts as
    // closed.
    const Engine::CanvasGroup* group = list.CanvasGroup();
    return list.gameObject()->activeInHierarchy() && group && group->alpha > 0 && group->interactable;
}

// The chapter-finished screen of the level end, while it shows.
SpecialLevelFinishPanel* ChapterFinishedScreen() {
    const GameManager* hub = GameManager::Instance();
    const UIManager* ui = hub ? hub->UIManager.Get() : nullptr;
    const FinishPanel* finish = ui ? ui->finishPanel.Get() : nullptr;
    SpecialLevelFinishPanel* screen = finish ? finish->_specialLevelFinishPanel.Get() : nullptr;
    return screen && screen->gameObject()->activeInHierarchy() ? screen : nullptr;
}

// The screen's control bound to the level flow's continue.
const CustomButton* ContinueControl(const SpecialLevelFinishPanel& screen) {
    for (const CustomButton* button : screen.GetComponentsInChildren<CustomButton>())
        for (const auto& call : button->onClick.persistentCalls)
            if (call.methodName == "ContinueToNextLevel") return button;
    return nullptr;
}

// The card shown first on a screen: the chapter to play next.
template <class Screen>
SpecialLevelPanelElement* TopCard(const Screen& list) {
    SpecialLevelPanelElement* top = nullptr;
    for (const auto& entry : list._specialLevelPanelElements) {
        SpecialLevelPanelElement* card = entry.Get();
        // The lowest sibling index wins, whatever the order of the entries; empty entries are
        // skipped, and a list without cards gives null.
        if (card && (!top || card->transform()->GetSiblingIndex() < top->transform()->GetSiblingIndex()))
            top = card;
    }
    return top;
}

bool AnyChapterToPlay() {
    const GameManager* hub = GameManager::Instance();
    const SpecialLevelManager* store = hub ? hub->SpecialLevelManager.Get() : nullptr;
    return store && store->IsAnySpecialLevelUncompleted();
}

}  // namespace

std::optional<std::string> SpecialLevelStrategy::Act(Engine::InputSimulator& input) {
    // After a chapter: another chapter from its cards while chapters are left to play, else on.
    SpecialLevelFinishPanel* finished = ChapterFinishedScreen();
    if (!finished) {
        // Once the screen is gone, both values start over, so the next chapter end gets its own
        // look and its own press.
        _pressedScreen = {};
        _screenFrames = 0;
    }
    // A player looks at the screen a moment, so its cards are laid out where they stay.
    if (finished && _pressedScreen.Get() != finished->gameObject() && ++_screenFrames > kLookFrames) {
        // While chapters are left, a top card that can't be pressed yet means waiting; the
        // continue control isn't used instead.
        if (_chaptersLeft > 0) {
            std::optional<std::string> chosen = ChooseTopCard(TopCard(*finished), input);
            // Marked only after a real tap, so a failed try is repeated on the next call, while a
            // pressed screen isn't pressed again as it closes.
            if (chosen) _pressedScreen = Engine::Ref<Engine::GameObject>(finished->gameObject());
            return chosen;
        }
        const std::optional<std::string> tap = TapStrategy::TapControl(ContinueControl(*finished), input);
        if (!tap) return std::nullopt;
        _pressedScreen = Engine::Ref<Engine::GameObject>(finished->gameObject());
        return "special levels: chapter finished; next (" + *tap + ")";
    }
    // Also reached while the finished screen is still being looked at or was already pressed.
    SpecialLevelPanel* list = ChapterList();
    if (!list || _chaptersLeft <= 0) return std::nullopt;
    // An open list is answered before the level checks below, which apply only to opening it.
    if (IsOpen(*list)) return ChooseTopCard(TopCard(*list), input);
    // At the start of a main-series level, before it is touched.
    GameManager* hub = GameManager::Instance();
    const LevelManager* levels = hub ? hub->LevelManager.Get() : nullptr;
    const LevelBehaviour* level = LevelManager::PlacedLevel(hub);
    // A chosen chapter still on its way holds the selection until its level is placed.
    if (!levels || !levels->IsSpecialLevelSelectionArmed() || !level ||
        levels->PlacedLevelType() != LevelType::NormalLevel || level->IsLevelCompleted() ||
        level->IsHintUsed())
        return std::nullopt;
    // With input off or no uncompleted chapter, opening the list would lead nowhere.
    if (InputController::IsInputDeactivated() || !AnyChapterToPlay()) return std::nullopt;
    // The HUD's special-level button, pressed where it is on screen once it shows.
    const InGamePanel* hud = InGamePanel::Of(hub);
    const Engine::Button* button = hud ? hud->_specialLevelButton.Get() : nullptr;
    if (!button || !button->gameObject()->activeInHierarchy()) return std::nullopt;
    const std::optional<std::string> tap = TapStrategy::TapControl(button, input);
    if (!tap) return std::nullopt;
    // Starts the wait in Holds. Without it the next call could press the HUD button again before
    // the list is open.
    _listWaitFrames = kListWaitFrames;
    return "special levels: chapter list opened from the HUD (" + *tap + ")";
}

bool SpecialLevelStrategy::Holds() {
    if (_listWaitFrames <= 0) return false;
    const SpecialLevelPanel* list = ChapterList();
    if (list && IsOpen(*list)) {
        // Returning false as soon as the list is open lets Act choose a card in the same frame.
        _listWaitFrames = 0;
        return false;
    }
    // When the count runs out without a list, the player is let go and Act may press the HUD
    // button again.
    --_listWaitFrames;
    return true;
}

// Taps the middle of the card. Until the tap is made nothing changes, so callers can simply try
// again on a later frame.
std::optional<std::string> SpecialLevelStrategy::ChooseTopCard(SpecialLevelPanelElement* card,
                                                               Engine::InputSimulator& input) {
    const auto* rect = card ? card->GetComponent<Engine::RectTransform>() : nullptr;
    if (!rect || !card->IsPressable()) return std::nullopt;
    const Engine::Vector2 at = rect->ScreenRect().center();
    // The tap goes to a screen point, not to the card itself, so an enabled button has to be found
    // at that point first.
    if (!TapStrategy::EnabledButtonAt(at)) return std::nullopt;
    input.Tap(at);
    // Spent at the tap, without waiting for the chapter to be placed.
    --_chaptersLeft;
    _leftTheLevel = true;
    // A card without a header text is told by its id.
    const std::string title = card->_headerText ? card->_headerText->text : std::to_string(card->Id());
    return "special levels: chapter \"" + title + "\" chosen (tap at (" + std::to_string(std::lround(at.x)) +
           ", " + std::to_string(std::lround(at.y)) + "))";
}

bool SpecialLevelStrategy::LeftTheLevel() {
    // Read before clearing, so one chosen card is reported once and a second ask gives false.
    const bool left = _leftTheLevel;
    _leftTheLevel = false;
    return left;
}

}  // namespace App::Autoplay

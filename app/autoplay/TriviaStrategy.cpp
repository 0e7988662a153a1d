/*
 * Plays the trivia screens one press at a time. Each Act call looks afresh at which screen is up
 * and passes it to its handler or presses directly, and Press taps only a control that would take
 * the touch. Between calls the picks found wrong, the fail panel and the started card are kept, so
 * that a press is followed by waiting instead of a repeat. Holds shares the fail panel and its
 * frame counter with OnFailPanel.
 */
#include "app/autoplay/TriviaStrategy.h"

#include <cmath>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "game/Scripts/Behaviours/CustomButton.h"
#include "game/Scripts/Managers/GameManager.h"
#include "game/Scripts/Managers/UIManager.h"
#include "game/Scripts/TriviaQuizSystem/Scripts/Card/TriviaQuizCardController.h"
#include "game/Scripts/TriviaQuizSystem/Scripts/Page/TriviaQuizPage.h"
#include "game/Scripts/TriviaQuizSystem/Scripts/Page/TriviaQuizToggle.h"
#include "game/Scripts/TriviaQuizSystem/Scripts/Panels/TriviaQuizContentPanel.h"
#include "game/Scripts/TriviaQuizSystem/Scripts/Panels/TriviaQuizFailPanel.h"
#include "game/Scripts/TriviaQuizSystem/Scripts/Panels/TriviaQuizPopup.h"
#include "game/Scripts/TriviaQuizSystem/Scripts/Panels/TriviaQuizWinPanel.h"
#include "game/Scripts/TriviaQuizSystem/Scripts/TriviaQuizManager.h"
#include "publisher/ads/RewardedVideoAd.h"
#include "publisher/ads/Zelvar.h"

namespace App::Autoplay {

namespace {

using namespace PelliquinStudio::TriviaQuizSystem;

// A component whose object is not on its way out.
template <class T>
T* Live(T* component) {
    return component && !component->gameObject()->IsDestroyPending() ? component : nullptr;
}

// The control's centre on screen, when the player's touch there lands on it and it takes the
// touch now (a panel still scaling in, a card scrolled away or a locked toggle does not).
std::optional<Engine::Vector2> PressableAt(const Engine::Selectable* control) {
    const auto* rect = control ? control->GetComponent<Engine::RectTransform>() : nullptr;
    Engine::EventSystem* events = Engine::EventSystem::current();
    if (!rect || !events || !control->IsInteractable()) return std::nullopt;
    const auto* custom = dynamic_cast<const PelliquinStudio::Scripts::CustomButton*>(control);
    if (custom && !custom->isEnabled) return std::nullopt;
    const Engine::Vector2 at = rect->ScreenRect().center();
    const auto hits = events->RaycastAll(at);
    const Engine::GameObject* hit = hits.empty() ? nullptr : hits.front().gameObject.Get();
    // The nearest Selectable above the frontmost graphic must be this very control. If another
    // button covers the centre, the press is refused instead of landing on that button.
    if (!hit || hit->GetComponentInParent<Engine::Selectable>() != control) return std::nullopt;
    return at;
}

// Returns nothing when no tap was sent. Callers mark a press as done only on a returned text, so a
// refused press is tried again on a later call.
std::optional<std::string> Press(const Engine::Selectable* control, const std::string& what, Engine::InputSimulator& input) {
    const std::optional<Engine::Vector2> at = PressableAt(control);
    if (!at) return std::nullopt;
    input.Tap(*at);
    return "trivia: " + what + " (tap at (" + std::to_string(std::lround(at->x)) + ", " + std::to_string(std::lround(at->y)) +
           "))";
}

TriviaQuizManager* Trivia() {
    const PelliquinStudio::Scripts::GameManager* hub = PelliquinStudio::Scripts::GameManager::Instance();
    return hub ? hub->TriviaQuizManager.Get() : nullptr;
}

TriviaQuizContentPanel* ShownList() {
    const PelliquinStudio::Scripts::GameManager* hub = PelliquinStudio::Scripts::GameManager::Instance();
    const PelliquinStudio::Scripts::UIManager* ui = hub ? hub->UIManager.Get() : nullptr;
    TriviaQuizContentPanel* list = ui ? ui->triviaQuizContentPanel.Get() : nullptr;
    return list && list->isPanelShown ? list : nullptr;
}

// _chapterID counts from zero: 0 reads as "chapter 1".
std::string Chapter(const TriviaQuizCardController* card) { return "chapter " + std::to_string(card->_chapterID + 1); }

}  // namespace

std::optional<std::string> TriviaStrategy::Act(Engine::InputSimulator& input) {
    TriviaQuizManager* trivia = Trivia();
    if (!trivia) return std::nullopt;
    if (ShownList()) {
        const std::vector<TriviaQuizCardController*> cards = trivia->CreatedCards();
        // The frontmost screen first: a panel over the list, then a question page.
        for (TriviaQuizCardController* card : cards)
            if (TriviaQuizFailPanel* fail = Live(card->FailPanel())) return OnFailPanel(fail, input);
        for (TriviaQuizCardController* card : cards)
            if (TriviaQuizWinPanel* win = Live(card->WinPanel())) return Press(win->nextButton.Get(), Chapter(card) + " won; next", input);
        for (TriviaQuizCardController* card : cards)
            if (Live(card->CurrentPage())) return OnCard(card, input);
        return OnList(input);
    }
    // With the list away no started card is waited for, so a list shown later is judged at once.
    _started = {};
    if (TriviaQuizPopup* popup = trivia->Popup()) return Press(popup->continueButton.Get(), "the popup's chapter taken", input);
    return std::nullopt;
}

std::optional<std::string> TriviaStrategy::OnFailPanel(TriviaQuizFailPanel* panel, Engine::InputSimulator& input) {
    // The last pick is moved to _wrong on the first call for a panel and then cleared, so later
    // calls on the same panel add nothing.
    if (!_lastPick.empty()) _wrong.insert(_lastPick);
    _lastPick.clear();
    _started = {};
    // A panel other than the remembered one has not had its continue pressed. It is remembered
    // only after a tap went out; until then each call tries again.
    if (panel != _failPanel.Get()) {
        std::optional<std::string> pressed = Press(panel->continueButton.Get(), "wrong; a second chance with the video", input);
        if (pressed) {
            _failPanel = Engine::Ref<TriviaQuizFailPanel>(panel);
            _videoFrames = 0;
            _restarted = false;
        }
        return pressed;
    }
    // The panel goes once the video is watched, or once the restarted chapter's first page is up.
    if (_restarted || OrvendellGames::ZelvarModule::Zelvar::RewardedVideo().IsShowing()) return std::nullopt;
    // From a count of zero, 600 calls without a video wait and the 601st goes on to restart. The
    // count stays above the limit, so a refused restart press is tried again on the next call.
    if (++_videoFrames <= kMaxVideoWaitFrames) return std::nullopt;
    // No video came: the chapter starts again.
    std::optional<std::string> pressed = Press(panel->restartButton.Get(), "no video came; restart", input);
    // Stops further presses on this panel and makes Holds let go.
    if (pressed) _restarted = true;
    return pressed;
}

std::optional<std::string> TriviaStrategy::OnCard(TriviaQuizCardController* card, Engine::InputSimulator& input) {
    _started = {};
    TriviaQuizPage* page = card->CurrentPage();
    // Guess in order, leaving out the answers already found wrong; an answered page waits for the next.
    for (size_t i = 0; i < page->quizToggles.size(); ++i) {
        TriviaQuizToggle* toggle = page->quizToggles[i].Get();
        if (!toggle || !toggle->gameObject()->activeInHierarchy() || toggle->isOn()) continue;
        // For a question with ID "q7" the third toggle gives "q7#2", while the reported text says
        // answer 3. The key uses the question's ID and not the page object, so it can still match
        // on a page made later.
        const std::string pick = page->Question().ID() + "#" + std::to_string(i);
        if (_wrong.contains(pick)) continue;
        std::optional<std::string> pressed =
            Press(toggle, Chapter(card) + " question " + std::to_string(page->PageIndex()) + ": answer " + std::to_string(i + 1), input);
        if (pressed) _lastPick = pick;
        // Returned even when the press was refused: a toggle not ready yet is waited for, not
        // passed over for a later answer.
        return pressed;
    }
    return std::nullopt;
}

std::optional<std::string> TriviaStrategy::OnList(Engine::InputSimulator& input) {
    TriviaQuizManager* trivia = Trivia();
    TriviaQuizContentPanel* list = ShownList();
    // A pressed card puts up its first question a frame or two later.
    if (Live(_started.Get()) && ++_startFrames <= kMaxStartFrames) return std::nullopt;
    // Reached when no card is awaited, when its object is going away, or on the 31st call after
    // the press; the list is then judged anew.
    _started = {};
    trivia->FindActiveCardIndex();
    TriviaQuizCardController* card = Live(trivia->GetActiveQuizCardController());
    const bool playable = card && !card->IsLocked() && !trivia->CheckTriviaIsCompletedByID(card->TriviaQuizLevelData().dataID);
    if (!playable) return Press(list->closeButton.Get(), "nothing new to play; the list closed", input);
    std::optional<std::string> pressed = Press(card->clickButton.Get(), Chapter(card) + " started", input);
    if (pressed) {
        _started = Engine::Ref<TriviaQuizCardController>(card);
        _startFrames = 0;
    }
    return pressed;
}

bool TriviaStrategy::Holds() {
    if (!Live(_failPanel.Get()) || _restarted) return false;
    // The player watches the video to its end (at most kMaxVideoFrames).
    if (!OrvendellGames::ZelvarModule::Zelvar::RewardedVideo().IsShowing()) return false;
    // The counter was set to zero when continue was pressed, so frames spent waiting for the video
    // count here too. Beyond 3600 the hold ends even if the video still shows, though OnFailPanel
    // presses nothing while it does.
    return ++_videoFrames <= kMaxVideoFrames;
}

}  // namespace App::Autoplay

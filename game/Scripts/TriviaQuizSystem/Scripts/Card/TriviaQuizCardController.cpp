/*
 * Runs one trivia chapter from its card: it shows whether the chapter is open, starts the quiz on
 * a click, moves through the question pages and ends with a win or fail panel. SetManager and then
 * SetTriviaQuizLevelData must come before play, because the chapter's content is looked up in the
 * config. A page reports its answer to TryNextQuestion, which starts the routine for the next page
 * or a result panel, and the fail panel reports back to Continue. These steps share
 * _currentQuizIndex, the zero-based position of the question in play, and progress is saved
 * through the manager.
 */
#include "game/Scripts/TriviaQuizSystem/Scripts/Card/TriviaQuizCardController.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/text/Format.h"
#include "game/Scripts/Data/PlayerData.h"
#include "game/Scripts/TriviaQuizSystem/Scripts/Page/TriviaQuizPage.h"
#include "game/Scripts/TriviaQuizSystem/Scripts/Panels/TriviaQuizContentPanel.h"
#include "game/Scripts/TriviaQuizSystem/Scripts/Panels/TriviaQuizFailPanel.h"
#include "game/Scripts/TriviaQuizSystem/Scripts/Panels/TriviaQuizWinPanel.h"
#include "game/Scripts/TriviaQuizSystem/Scripts/TriviaQuizManager.h"
#include "game/Scripts/TriviaQuizSystem/Scripts/Utilities/TextHandler.h"
#include "game/Scripts/TriviaQuizSystem/Scripts/Utilities/TriviaLevelRoad.h"
#include "game/Scripts/TriviaQuizSystem/Scripts/Utilities/TriviaQuizControllerUIHandler.h"
#include "publisher/analytics/IFirebaseAnalyticsService.h"
#include "publisher/analytics/Quintrel.h"

namespace PelliquinStudio::TriviaQuizSystem {

using Scripts::Data::PlayerData;

TriviaQuizPage* TriviaQuizCardController::CurrentPage() const { return _currentPage.Get(); }
TriviaQuizFailPanel* TriviaQuizCardController::FailPanel() const { return _failPanel.Get(); }
TriviaQuizWinPanel* TriviaQuizCardController::WinPanel() const { return _winPanel.Get(); }

void TriviaQuizCardController::OnEnable() { Engine::ListenToClicks(this, true, {{clickButton, &TriviaQuizCardController::TryStartTrivia}}); }

// Names the same button and method as OnEnable, so each enable is matched by one removal and a
// click starts the quiz once.
void TriviaQuizCardController::OnDisable() {
    Engine::ListenToClicks(this, false, {{clickButton, &TriviaQuizCardController::TryStartTrivia}});
}

void TriviaQuizCardController::SetManager(TriviaQuizManager* manager, std::shared_ptr<TriviaQuizLevelConfig> config) {
    _triviaQuizManager = Engine::Ref<TriviaQuizManager>(manager);
    _config = std::move(config);
}

// Without a config, or with an id it does not know, the content stays null; the picture and title
// are then left alone and TryStartTrivia refuses to start.
void TriviaQuizCardController::SetTriviaQuizLevelData(const LevelData& levelData, Engine::Transform* quizLayout) {
    _triviaQuizLevelData = levelData;
    _quizLayout = Engine::Ref<Engine::Transform>(quizLayout);
    _quizDataAsset = _config ? _config->FindContent(levelData.dataID) : nullptr;
    _currentQuizIndex = 0;
}

// The card is open from the target level on: with target 5, level 4 is locked and level 5 is open.
// The look index is 0 for open and 1 for locked, and it selects both the visual set and the
// thumbnail.
void TriviaQuizCardController::CheckCardActive(int targetLevelIndex, int currentLevelIndex) {
    _isLocked = currentLevelIndex < targetLevelIndex;
    const size_t look = _isLocked ? 1 : 0;
    if (look < visualData.size()) {
        const std::vector<std::shared_ptr<Engine::Sprite>>& pictures = visualData[look].visuals;
        // Images and pictures are paired by position up to the shorter list, so surplus images
        // keep their sprite.
        for (size_t k = 0; k < visualToChangeList.size() && k < pictures.size(); ++k)
            if (Engine::Image* image = visualToChangeList[k].Get()) image->sprite = pictures[k];
    }
    if (Engine::Image* logo = logoImage.Get(); logo && _quizDataAsset) {
        if (auto picture = _quizDataAsset->Thumbnail(look)) logo->sprite = picture;
    }
    if (auto* info = infoHandler.Get()) info->ControlCanvasGroup(_isLocked ? 1.0f : 0.0f);
}

void TriviaQuizCardController::SetTitleHandler() {
    if (TextHandler* title = titleHandler.Get(); title && _quizDataAsset)
        title->SetText(TextHandler::Localized(_quizDataAsset->localizedTitle));
}

// The number is stored zero-based and also used by SendChapterEvent, so it has to be set before
// the quiz starts for the events to name the right chapter.
void TriviaQuizCardController::SetChapterTextHandler(int i) {
    if (auto* chapter = chapterHandler.Get()) chapter->SetText(i);
    _chapterID = i;
}

void TriviaQuizCardController::SetInfoHandler(int i) {
    if (auto* info = infoHandler.Get()) info->SetText(i);
}

void TriviaQuizCardController::SetLogoImage(std::shared_ptr<Engine::Sprite> picture) {
    if (Engine::Image* logo = logoImage.Get()) logo->sprite = std::move(picture);
}

// Chapters are counted from 1 in the event name, so _chapterID 0 is sent as 1. Without an
// analytics service nothing is sent.
void TriviaQuizCardController::SendChapterEvent(const char* pattern) const {
    using OrvendellGames::QuintrelModule::IFirebaseAnalyticsService;
    using OrvendellGames::QuintrelModule::Quintrel;
    if (auto analytics = Quintrel::Service<IFirebaseAnalyticsService>())
        analytics->SendCustom(Engine::Format(pattern, _chapterID + 1));
}

// Serves both the click and the restart after a fail. The level is read from the player's data
// rather than from _isLocked, so a card whose look is out of date still follows the real progress.
void TriviaQuizCardController::TryStartTrivia() {
    _currentQuizIndex = 0;
    if (PlayerData::CurrentLevelId() < _triviaQuizLevelData.levelTargetToUnlock) {
        Engine::Log::Warning(kLevelNotEnough, this);
        return;
    }
    TriviaQuizManager* manager = _triviaQuizManager.Get();
    if (!_quizDataAsset || !manager) {
        Engine::Log::Error("TriviaQuizCardController: the chapter \"" + _triviaQuizLevelData.dataID + "\" has no content to play", this);
        return;
    }
    Engine::StartRoutine(this, ShowPage(0));
    const std::string& id = _triviaQuizLevelData.dataID;
    // An id without a saved index marks the first start. The entry written here keeps later starts
    // from sending the started event again.
    if (!manager->HasCurrentTriviaQuizIndexByID(id)) {
        SendChapterEvent(kStartedEvent);
        manager->UpdateSaveData(id, 0);
        manager->SaveTriviaQuizSaveData();
    }
}

// The question index is read after the wait, so the page shows the question that is current at
// that moment.
Engine::Routine TriviaQuizCardController::ShowPage(float waitSeconds) {
    co_await Engine::WaitForSeconds(waitSeconds);
    const std::vector<TriviaQuestionData>* questions = _quizDataAsset ? &_quizDataAsset->triviaQuestionData : nullptr;
    if (!questions || _currentQuizIndex < 0 || _currentQuizIndex >= static_cast<int>(questions->size()) || !pageTemplate) {
        Engine::Log::Error("TriviaQuizCardController: there is no question page to show", this);
        co_return;
    }
    Engine::GameObject* created = pageTemplate->Instantiate(_quizLayout.Get());
    TriviaQuizPage* page = created ? created->GetComponent<TriviaQuizPage>() : nullptr;
    if (!page) {
        if (created) Engine::Destroy(created);
        Engine::Log::Error("TriviaQuizCardController: the page template has no page", this);
        co_return;
    }
    created->transform()->SetAsFirstSibling();
    // The page receives its number counted from 1: index 0 becomes question 1.
    page->Initialize(_quizDataAsset, (*questions)[static_cast<size_t>(_currentQuizIndex)], _currentQuizIndex + 1);
    // A reference is held across the frame wait instead of the raw pointer, because the page may
    // be destroyed in the meantime. The previous page stays until the new one has had a frame, so
    // there is no gap between them.
    Engine::Ref<TriviaQuizPage> placed(page);
    co_await Engine::NextFrame{};
    if (TriviaQuizPage* previous = _currentPage.Get(); previous && previous != placed.Get())
        Engine::Destroy(previous->gameObject());
    _currentPage = placed;
    // Answers are heard only from here on, once this page has become the current one.
    if (TriviaQuizPage* current = placed.Get()) current->OnAnswered.Add(this, &TriviaQuizCardController::TryNextQuestion);
    // Result panels left from the previous step are removed only now that the new page is in
    // place.
    if (TriviaQuizFailPanel* fail = _failPanel.Get()) Engine::Destroy(fail->gameObject());
    if (TriviaQuizWinPanel* win = _winPanel.Get()) Engine::Destroy(win->gameObject());
}

// A wrong answer leaves the index where it is, so the same question can be offered again from the
// fail panel.
void TriviaQuizCardController::TryNextQuestion(bool isRight) {
    if (!isRight) {
        Engine::StartRoutine(this, ShowFailPanel());
        return;
    }
    // Unsubscribing first keeps a second answer from the same page, given during the delay before
    // the next one, from advancing the index twice.
    if (TriviaQuizPage* page = _currentPage.Get()) page->OnAnswered.Remove(this, &TriviaQuizCardController::TryNextQuestion);
    _currentQuizIndex += 1;
    if (IsQuizOver()) {
        // The reset has to follow IsQuizOver, which saves the index as the chapter's progress.
        _currentQuizIndex = 0;
        Engine::StartRoutine(this, ShowWinPanel());
        return;
    }
    Engine::StartRoutine(this, ShowPage(kNextQuestionDelay));
}

// More than a test: on the first completion it also records the result. With 5 questions, index 4
// is still in play and index 5 is over.
bool TriviaQuizCardController::IsQuizOver() {
    const int count = _quizDataAsset ? static_cast<int>(_quizDataAsset->triviaQuestionData.size()) : 0;
    if (_currentQuizIndex < count) return false;
    TriviaQuizManager* manager = _triviaQuizManager.Get();
    const std::string& id = _triviaQuizLevelData.dataID;
    // A chapter already completed ends here, so replaying it neither saves nor sends the completed
    // event again.
    if (!manager || manager->CheckTriviaIsCompletedByID(id)) return true;
    manager->UpdateSaveData(id, _currentQuizIndex);
    SendChapterEvent(kCompletedEvent);
    manager->TryCompleteTriviaData(id, true);
    // Saving comes last so that both the index and the completion are included.
    manager->SaveTriviaQuizSaveData();
    return true;
}

// Result panels are placed under the content panel rather than the card; without one the parent is
// null.
Engine::Transform* TriviaQuizCardController::PanelParent() const {
    TriviaQuizContentPanel* list = TriviaLevelRoad::ContentPanel();
    return list ? list->transform() : nullptr;
}

Engine::Routine TriviaQuizCardController::ShowWinPanel() {
    co_await Engine::WaitForSeconds(kWinDelay);
    Engine::GameObject* created = winPanelTemplate ? winPanelTemplate->Instantiate(PanelParent()) : nullptr;
    _winPanel = Engine::Ref<TriviaQuizWinPanel>(created ? created->GetComponent<TriviaQuizWinPanel>() : nullptr);
    if (!_winPanel) Engine::Log::Error("TriviaQuizCardController: the win panel cannot be shown", this);
    // The last page stays visible through the delay and is removed only after the win panel has
    // been created.
    if (TriviaQuizPage* page = _currentPage.Get()) Engine::Destroy(page->gameObject());
    if (TriviaQuizFailPanel* fail = _failPanel.Get()) Engine::Destroy(fail->gameObject());
}

Engine::Routine TriviaQuizCardController::ShowFailPanel() {
    co_await Engine::WaitForSeconds(kFailDelay);
    Engine::GameObject* created = failPanelTemplate ? failPanelTemplate->Instantiate(PanelParent()) : nullptr;
    TriviaQuizFailPanel* fail = created ? created->GetComponent<TriviaQuizFailPanel>() : nullptr;
    _failPanel = Engine::Ref<TriviaQuizFailPanel>(fail);
    if (!fail) {
        Engine::Log::Error("TriviaQuizCardController: the fail panel cannot be shown", this);
        co_return;
    }
    // Clearing leaves Continue as the only listener, so one press leads to one step.
    fail->OnContinue.Clear();
    fail->OnContinue.Add(this, &TriviaQuizCardController::Continue);
}

// Declining goes back to the first question through TryStartTrivia, which checks the level again.
void TriviaQuizCardController::Continue(bool isContinued) {
    if (!isContinued) {
        _currentQuizIndex = 0;
        TryStartTrivia();
        return;
    }
    if (IsQuizOver()) {
        Engine::StartRoutine(this, ShowWinPanel());
        return;
    }
    // Stepping back cancels the increment in TryNextQuestion, so the missed question is repeated.
    // After a miss at index 2 the value goes to 1 and back to 2, and a fresh page for index 2
    // replaces the answered one.
    _currentQuizIndex -= 1;
    TryNextQuestion(true);
}

}  // namespace PelliquinStudio::TriviaQuizSystem

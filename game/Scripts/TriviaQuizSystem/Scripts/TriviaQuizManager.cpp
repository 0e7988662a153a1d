/*
 * Runs the trivia mode: it offers a chapter by popup when a level starts, builds the cards for the
 * chapter list and keeps progress by chapter id. Initialize comes first, as it loads the
 * configuration and progress and subscribes to level starts. The content panel creates and removes
 * the cards; FindActiveCardIndex sets the index that GetActiveQuizCardController then looks up.
 * Progress is written to storage at every update, whereas the reveal records are held in memory
 * and rebuilt by Initialize.
 */
#include "game/Scripts/TriviaQuizSystem/Scripts/TriviaQuizManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/data/Resources.h"
#include "game/Scripts/Data/PlayerData.h"
#include "game/Scripts/Managers/EventManager.h"
#include "game/Scripts/Managers/GameManager.h"
#include "game/Scripts/TriviaQuizSystem/Scripts/Card/TriviaQuizCardController.h"
#include "game/Scripts/TriviaQuizSystem/Scripts/Panels/TriviaQuizContentPanel.h"
#include "game/Scripts/TriviaQuizSystem/Scripts/Panels/TriviaQuizPopup.h"
#include "game/Scripts/TriviaQuizSystem/Scripts/Utilities/TriviaLevelRoad.h"
#include "game/Scripts/TriviaQuizSystem/Scripts/Utilities/TriviaQuizControllerUIHandler.h"

namespace PelliquinStudio::TriviaQuizSystem {

using Scripts::Data::PlayerData;

void TriviaQuizManager::Initialize() {
    if (!triviaQuizLevelConfig) triviaQuizLevelConfig = Engine::Resources::LoadConfig<TriviaQuizSystem::TriviaQuizLevelConfig>();
    if (!triviaQuizLevelConfig) {
        Engine::Log::Error("TriviaQuizManager: there is no trivia configuration; the mode stays off", this);
        // An empty configuration takes the place of the missing one, so the code below finds no
        // levels instead of a null pointer.
        triviaQuizLevelConfig = std::make_shared<TriviaQuizSystem::TriviaQuizLevelConfig>();
    }
    // Cleared before loading, because the load leaves _saveData untouched when nothing is stored
    // and old progress would survive a second Initialize.
    _saveData = {};
    GetTriviaQuizSaveData();
    _revealData.clear();
    for (const LevelData& entry : triviaQuizLevelConfig->LevelData()) {
        RevealData record;
        record.SetPopupLevelIndex(entry.popupTargetLevel);
        _revealData.push_back(record);
    }
    Scripts::GameManager* hub = Scripts::GameManager::Instance();
    if (Scripts::EventManager* events = hub ? hub->EventManager.Get() : nullptr) {
        // Without this a repeated Initialize would create two popups per level start. It
        // unsubscribes from the manager used before, which need not be the present one.
        if (Scripts::EventManager* before = _subscribedEvents.Get()) before->OnLevelStarted.Remove(this, &TriviaQuizManager::CreatePopup);
        events->OnLevelStarted.Add(this, &TriviaQuizManager::CreatePopup);
        _subscribedEvents = Engine::Ref<Scripts::EventManager>(events);
    }
    Engine::Log::Info(std::string(kLevelDataLog) + triviaQuizLevelConfig->LevelDataString());
}

void TriviaQuizManager::OnDestroy() {
    if (Scripts::EventManager* events = _subscribedEvents.Get()) events->OnLevelStarted.Remove(this, &TriviaQuizManager::CreatePopup);
}

void TriviaQuizManager::CreatePopup() { Engine::StartRoutine(this, TryCreateQuizPopup(0)); }

// Returns the first record for the level and adds one if there is none. The reference points into
// _revealData, so a later push_back can invalidate it; use it at once and do not keep it.
RevealData& TriviaQuizManager::RevealRecordFor(int popupLevel) {
    for (RevealData& record : _revealData)
        if (record.GetPopupLevelIndex() == popupLevel) return record;
    RevealData record;
    record.SetPopupLevelIndex(popupLevel);
    _revealData.push_back(record);
    return _revealData.back();
}

Engine::Routine TriviaQuizManager::TryCreateQuizPopup(float waitSeconds) {
    Engine::Log::Info(kPopupCreatedLog);
    // A negative unlock level turns the popups off.
    if (!triviaQuizLevelConfig || triviaQuizLevelConfig->levelIndexToUnlock < 0) co_return;
    co_await Engine::WaitForSeconds(waitSeconds);
    TriviaQuizContentPanel* list = TriviaLevelRoad::ContentPanel();
    // Tested after the wait, since the player may have opened the list in the meantime.
    if (list && list->isPanelShown) co_return;
    const int level = PlayerData::CurrentLevelId();
    bool offered = false;
    for (const LevelData& entry : triviaQuizLevelConfig->LevelData()) offered = offered || entry.popupTargetLevel == level;
    if (!offered) co_return;
    // Leaving here marks nothing as revealed, so a later start of the same level can still offer
    // the popup.
    if (TriviaLevelRoad::IsSpecialOrHardLevel()) co_return;
    if (RevealRecordFor(level).isRevealed) co_return;
    Engine::Transform* parent = TriviaLevelRoad::PopupParent();
    Engine::GameObject* created = triviaQuizPopupTemplate && parent ? triviaQuizPopupTemplate->Instantiate(parent) : nullptr;
    TriviaQuizPopup* popup = created ? created->GetComponent<TriviaQuizPopup>() : nullptr;
    // A failed creation also returns before the records are marked, so the offer is not used up.
    if (!popup) {
        Engine::Log::Error("TriviaQuizManager: the trivia popup cannot be shown (no template or no screen to show it on)", this);
        co_return;
    }
    _popup = Engine::Ref<TriviaQuizPopup>(popup);
    popup->Appear();
    // Earlier popup levels are marked along with this one. With popup levels 5, 12 and 20, a popup
    // at 12 marks 5 and 12 and leaves 20 open.
    for (RevealData& record : _revealData)
        if (record.GetPopupLevelIndex() <= level) record.isRevealed = true;
}

void TriviaQuizManager::CreateTriviaQuizController(Engine::Transform* layoutParent) {
    // A list shown again replaces its cards rather than stacking a second set.
    RemoveTriviaQuizController();
    if (!triviaQuizLevelConfig || !triviaQuizCardControllerTemplate) {
        Engine::Log::Error("TriviaQuizManager: the chapter cards cannot be made (no configuration or card template)", this);
        return;
    }
    const std::vector<LevelData> list = triviaQuizLevelConfig->LevelData();
    const int level = PlayerData::CurrentLevelId();
    for (size_t i = 0; i < list.size(); ++i) {
        const LevelData& entry = list[i];
        if (!triviaQuizLevelConfig->FindContent(entry.dataID)) {
            Engine::Log::Warning("TriviaQuizManager: no trivia content is titled \"" + entry.dataID + "\"; its card is left out", this);
            continue;
        }
        Engine::GameObject* created = triviaQuizCardControllerTemplate->Instantiate(layoutParent);
        TriviaQuizCardController* card = created ? created->GetComponent<TriviaQuizCardController>() : nullptr;
        if (!card) {
            // The object without a card is destroyed and the loop ends, as further copies of the
            // same template would fail alike. Cards made before it stay.
            if (created) Engine::Destroy(created);
            Engine::Log::Error("TriviaQuizManager: the card template has no card", this);
            return;
        }
        card->SetManager(this, triviaQuizLevelConfig);
        card->SetTriviaQuizLevelData(entry, triviaQuizHolder.Get());
        // The number is the place in the configuration, not among the created cards. If the second
        // of three entries is left out, the cards get 0 and 2, which still match the index from
        // FindActiveCardIndex.
        const int index = static_cast<int>(i);
        if (auto* chapter = card->chapterHandler.Get()) chapter->SetText(index);
        card->_chapterID = index;
        if (auto* info = card->infoHandler.Get()) info->SetText(entry.levelTargetToUnlock);
        card->SetTitleHandler();
        card->CheckCardActive(entry.levelTargetToUnlock, level);
        _createdCardControllers.emplace_back(card);
    }
}

void TriviaQuizManager::RemoveTriviaQuizController() {
    for (const auto& card : _createdCardControllers)
        if (TriviaQuizCardController* c = card.Get()) Engine::Destroy(c->gameObject());
    _createdCardControllers.clear();
}

// Lists the cards that still exist, so the result can be shorter than _createdCardControllers.
std::vector<TriviaQuizCardController*> TriviaQuizManager::CreatedCards() const {
    std::vector<TriviaQuizCardController*> cards;
    for (const auto& card : _createdCardControllers)
        if (TriviaQuizCardController* c = card.Get()) cards.push_back(c);
    return cards;
}

TriviaQuizPopup* TriviaQuizManager::Popup() const {
    TriviaQuizPopup* popup = _popup.Get();
    // A popup waiting to be destroyed can still be reached through its Ref, so it is counted as
    // gone here.
    return popup && !popup->gameObject()->IsDestroyPending() ? popup : nullptr;
}

// Picks the last card whose unlock level is reached, which needs the levels to rise in list order.
// With unlock levels 10, 20 and 30 and a player at 25, the index is 1 and the fraction 1 / 2 =
// 0.5. Below the first unlock level, or with an empty list, the earlier values stay.
void TriviaQuizManager::FindActiveCardIndex() {
    if (!triviaQuizLevelConfig) return;
    const std::vector<LevelData> list = triviaQuizLevelConfig->LevelData();
    if (list.empty()) return;
    const int level = PlayerData::CurrentLevelId();
    const size_t n = list.size();
    // With a single entry this loop does not run, so the division by n - 1 never meets zero.
    for (size_t i = 0; i + 1 < n; ++i) {
        if (list[i].levelTargetToUnlock <= level && level < list[i + 1].levelTargetToUnlock) {
            _activeCardIndex = static_cast<int>(i);
            _activeCardIndexF = static_cast<float>(i) / static_cast<float>(n - 1);
            break;
        }
    }
    // The last card has no following level to bound it and is therefore tested on its own.
    if (level >= list[n - 1].levelTargetToUnlock) {
        _activeCardIndex = static_cast<int>(n - 1);
        _activeCardIndexF = 1.0f;
    }
}

TriviaQuizCardController* TriviaQuizManager::GetActiveQuizCardController() const {
    // Matched by _chapterID and not by position, because entries without content have no card. If
    // the active chapter is one of those, the result is null.
    for (const auto& card : _createdCardControllers)
        if (TriviaQuizCardController* c = card.Get(); c && c->_chapterID == _activeCardIndex) return c;
    return nullptr;
}

// The lock is the reverse of the flag: true frees the input, false blocks it.
void TriviaQuizManager::ControlMechanics(bool isActive) { TriviaLevelRoad::SetInputLock(!isActive); }

void TriviaQuizManager::GetTriviaQuizSaveData() {
    if (std::optional<TriviaQuizSaveData> stored = Get<TriviaQuizSaveData>(TriviaDataSaveKey)) _saveData = std::move(*stored);
}

void TriviaQuizManager::SaveTriviaQuizSaveData() { Set(TriviaDataSaveKey, _saveData); }

void TriviaQuizManager::UpdateSaveData(const std::string& id, int completedCount) {
    // The count replaces the stored one even when it is lower, so a chapter can be set back to 0.
    _saveData.triviaContentData[id] = completedCount;
    SaveTriviaQuizSaveData();
}

void TriviaQuizManager::TryCompleteTriviaData(const std::string& id, bool isCompleted) {
    // A false is stored as an entry too; CheckTriviaIsCompletedByID treats it like a missing one.
    _saveData.triviaIsCompletedData[id] = isCompleted;
    SaveTriviaQuizSaveData();
}

// Tells a chapter with a stored count of 0 from one never stored, for which
// GetCurrentTriviaQuizIndexByID gives 0 as well.
bool TriviaQuizManager::HasCurrentTriviaQuizIndexByID(const std::string& id) const {
    return _saveData.triviaContentData.ContainsKey(id);
}

bool TriviaQuizManager::CheckTriviaIsCompletedByID(const std::string& id) const {
    const bool* completed = _saveData.triviaIsCompletedData.Find(id);
    return completed && *completed;
}

int TriviaQuizManager::GetCurrentTriviaQuizIndexByID(const std::string& id) const {
    const int* count = _saveData.triviaContentData.Find(id);
    return count ? *count : 0;
}

// Goes by the stored count, not by the completed flag: a count of 3 meets a target of 3 but not of
// 4. An id without a count is not complete, even for a target of 0.
bool TriviaQuizManager::CheckContentIsCompletedByID(const std::string& id, int targetCount) const {
    const int* count = _saveData.triviaContentData.Find(id);
    return count && *count >= targetCount;
}

}  // namespace PelliquinStudio::TriviaQuizSystem

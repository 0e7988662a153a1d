/*
 * Keeps a notification mark on the special-level button in step with a stored flag and the unlock
 * state of the chapters. Initialize subscribes to two signals and sets the first state. A finished
 * level starts one delayed routine that may turn the mark on, while opening the chapter list
 * clears the flag and turns it off. The managers are looked up through the hub at each use and
 * skipped when absent.
 */
#include "game/Scripts/Managers/InAppNotificationManager.h"

#include <algorithm>

#include "game/Scripts/Behaviours/LevelBehaviour.h"
#include "game/Scripts/Data/PlayerData.h"
#include "game/Scripts/Managers/EventManager.h"
#include "game/Scripts/Managers/GameManager.h"
#include "game/Scripts/Managers/LevelManager.h"
#include "game/Scripts/Managers/SpecialLevelManager.h"
#include "game/Scripts/Managers/UIManager.h"
#include "game/Scripts/UI/SpecialLevelPanel.h"

namespace PelliquinStudio::Scripts {

using Data::PlayerData;

SpecialLevelPanel* InAppNotificationManager::ChapterList() const {
    const GameManager* hub = GetGameManager();
    const Scripts::UIManager* ui = hub ? hub->UIManager.Get() : nullptr;
    return ui ? ui->SpecialLevelPanel.Get() : nullptr;
}

// The base call comes first because ChapterList() goes through GetGameManager().
void InAppNotificationManager::Initialize(GameManager* gameManager) {
    CustomBehaviour::Initialize(gameManager);
    if (Scripts::EventManager* events = gameManager ? gameManager->EventManager.Get() : nullptr)
        events->OnLevelFinished.Add(this, &InAppNotificationManager::CheckSpecialLevelNotifInRuntime);
    if (SpecialLevelPanel* list = ChapterList())
        list->OnSpecialLevelPanelOpened.Add(this, &InAppNotificationManager::CloseSpecialLevelIconNotification);
    // With the flag at 1 and one locked chapter the mark shows; with the flag at 0 the chapters
    // are not even read.
    SetNotification(PlayerData::IsSpecialLevelNotificationActive() == 1 && IsAnyChapterClosed());
}

void InAppNotificationManager::OnDestroy() {
    const GameManager* hub = GetGameManager();
    if (Scripts::EventManager* events = hub ? hub->EventManager.Get() : nullptr)
        events->OnLevelFinished.Remove(this, &InAppNotificationManager::CheckSpecialLevelNotifInRuntime);
    if (SpecialLevelPanel* list = ChapterList())
        list->OnSpecialLevelPanelOpened.Remove(this, &InAppNotificationManager::CloseSpecialLevelIconNotification);
}

// With the flag at 0, a check that is still waiting finds nothing to show and cannot bring the
// mark back.
void InAppNotificationManager::CloseSpecialLevelIconNotification() {
    PlayerData::IsSpecialLevelNotificationActive(0);
    PlayerData::SpecialLevelNotifCloseCap(0);
    SetNotification(false);
}

// Finishes that arrive during a running wait share its single check; the success argument is
// ignored.
void InAppNotificationManager::CheckSpecialLevelNotifInRuntime(bool) {
    if (_currentWaitingCurrentAnimatonCo.IsRunning()) return;
    _currentWaitingCurrentAnimatonCo = Engine::StartRoutine(this, WaitForFinalAnimationCo());
}

Engine::Routine InAppNotificationManager::WaitForFinalAnimationCo() {
    double wait = 0;
    // An animation of 1.5 seconds and an offer delay of 2 give a wait of 3.5; without a placed
    // level the wait is 0.
    if (const LevelBehaviour* level = LevelManager::PlacedLevel(GetGameManager()))
        wait = static_cast<double>(level->LastPlayedAnimationDuration()) + level->SpecialLevelOfferPageDelayTime();
    co_await Engine::WaitForSeconds(wait);
    // Looked up only after the wait, since a pointer taken before it could be stale by now.
    Scripts::EventManager* events = GetGameManager() ? GetGameManager()->EventManager.Get() : nullptr;
    if (events) events->OnLevelFinished.Remove(this, &InAppNotificationManager::CheckSpecialLevelNotifInRuntime);
    // Every chapter is open, so the badge stays as it is.
    if (IsAnyChapterClosed() && PlayerData::IsSpecialLevelNotificationActive() == 1) SetNotification(true);
    _currentWaitingCurrentAnimatonCo = {};
    if (events) events->OnLevelFinished.Add(this, &InAppNotificationManager::CheckSpecialLevelNotifInRuntime);
}

bool InAppNotificationManager::IsAnyChapterClosed() const {
    const GameManager* hub = GetGameManager();
    const SpecialLevelManager* store = hub ? hub->SpecialLevelManager.Get() : nullptr;
    if (!store) return false;
    // The list is copied, so iterating it does not depend on how long the returned document lives.
    // An empty list counts as no closed chapter.
    const auto entries = store->GetDataContainer().newSpecialLevelLoadDatas;
    return std::any_of(entries.begin(), entries.end(), [](const Data::SpecialLevelLoadData& entry) { return !entry.IsUnlock; });
}

void InAppNotificationManager::SetNotification(bool isActive) {
    if (SpecialLevelButton* button = _specialLevelButton.Get()) button->SetNotification(isActive);
}

}  // namespace PelliquinStudio::Scripts

/*
 * Runs the level flow for the main series, the special levels of the chapters and the hard levels.
 * A start works out which level is due and usually asks the LevelAddressManager for it; the
 * callback clears the old level, records the new kind in _placedKind, initializes the level and
 * fills the HUD. When the level reports its end, LevelFinished stores the progress for that kind
 * and signals it, and ContinueToNextLevel chooses the next start from the same _placedKind. Loads,
 * sweeps and videos end later, so their callbacks hold Refs and check them before use.
 */
#include "game/Scripts/Managers/LevelManager.h"

#include <algorithm>
#include <exception>
#include <limits>
#include <variant>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "engine/data/Addressables.h"
#include "engine/data/JsonDocument.h"
#include "game/Scripts/Behaviours/TransitionBehaviour.h"
#include "game/Scripts/Controllers/InputController.h"
#include "game/Scripts/Data/PlayerData.h"
#include "game/Scripts/Managers/EventManager.h"
#include "game/Scripts/Managers/GameManager.h"
#include "game/Scripts/Managers/LevelAddressManager.h"
#include "game/Scripts/Managers/RemoteConfigManager.h"
#include "game/Scripts/Managers/SpecialLevelManager.h"
#include "game/Scripts/Managers/UIManager.h"
#include "game/Scripts/UI/CrossPromoPanel.h"
#include "game/Scripts/UI/HudPanel.h"
#include "game/Scripts/UI/InGamePanel.h"
#include "game/Scripts/UI/Init.h"
#include "game/Scripts/UI/SpecialLevelPanel.h"
#include "game/Scripts/Utilities/DebugOptions.h"
#include "game/Tools/TransformTools.h"
#include "publisher/ads/AdCallback.h"
#include "publisher/ads/RewardedVideoAd.h"
#include "publisher/ads/Zelvar.h"

namespace PelliquinStudio::Scripts {

using Data::PlayerData;

namespace {

// A level-order text as its document; false (logged when there was text) for anything else.
template <class Order>
bool ParseOrder(const std::string& text, Order& out, const char* what) {
    // No text is the ordinary case of no remote order, so it is not logged.
    if (text.empty()) return false;
    std::string error;
    if (!Engine::JsonDocument::FromJson(text, out, &error)) {
        Engine::Log::Warning(std::string("The remote ") + what + " is no valid document (" + error + "); levels play by their number");
        return false;
    }
    // A valid document without items also counts as no order, so a true answer guarantees at least
    // one item to index.
    return !out.LevelOrderListItems.empty();
}

// A Ref can still give an object whose destruction is pending, so both the component and its
// object are checked; either one going means the level is gone.
bool Gone(const LevelBehaviour* level) {
    return !level || level->IsDestroyPending() || level->gameObject()->IsDestroyPending();
}

}  // namespace

LevelBehaviour* LevelManager::CurrentLevel() const {
    LevelBehaviour* level = _currentLevel.Get();
    return Gone(level) ? nullptr : level;
}

void LevelManager::SetCurrentLevel(LevelBehaviour* level) { _currentLevel = Engine::Ref<LevelBehaviour>(level); }

// Static so that a caller needs only the hub, and null at each missing step.
// InAppNotificationManager reads the length of the finish animation through it.
LevelBehaviour* LevelManager::PlacedLevel(const GameManager* hub) {
    const LevelManager* levels = hub ? hub->LevelManager.Get() : nullptr;
    return levels ? levels->CurrentLevel() : nullptr;
}

EventManager* LevelManager::Events() const { return GetGameManager() ? GetGameManager()->EventManager.Get() : nullptr; }

LevelAddressManager* LevelManager::Loader() const {
    return GetGameManager() ? GetGameManager()->LevelAddressManager.Get() : nullptr;
}

const RemoteConfigManager* LevelManager::Remote() const {
    return GetGameManager() ? GetGameManager()->RemoteConfigManager.Get() : nullptr;
}

InGamePanel* LevelManager::Hud() const { return InGamePanel::Of(GetGameManager()); }

HudPanel* LevelManager::MechanicBarHolder() const {
    const GameManager* hub = GetGameManager();
    const Scripts::UIManager* ui = hub ? hub->UIManager.Get() : nullptr;
    return ui ? ui->hudPanel.Get() : nullptr;
}

// The main series passes true; hard and special levels pass false and leave the mechanic bar
// holder unfilled.
void LevelManager::FillHud(bool withMechanicBar) {
    if (InGamePanel* hud = Hud()) {
        hud->PopulateView();
        hud->ChangeTextLanguage();
    }
    if (HudPanel* holder = withMechanicBar ? MechanicBarHolder() : nullptr) holder->PopulateView();
}

TransitionBehaviour* LevelManager::Transition() const {
    const GameManager* hub = GetGameManager();
    const Scripts::UIManager* ui = hub ? hub->UIManager.Get() : nullptr;
    return ui ? ui->TransitionBehaviour.Get() : nullptr;
}

// The mask flag and the order texts are read during this call, so the remote configuration must
// hold its values by then. Without it the mask is hidden and levels play by their number.
void LevelManager::Initialize(GameManager* gameManager) {
    CustomBehaviour::Initialize(gameManager);
    const RemoteConfigManager* remote = gameManager ? gameManager->RemoteConfigManager.Get() : nullptr;
    if (Engine::GameObject* mask = _maskObject.Get()) mask->SetActive(remote && remote->IsMaskEnabled);
    if (EventManager* events = gameManager ? gameManager->EventManager.Get() : nullptr) {
        events->OnStartGame.Add(this, &LevelManager::StartGame);
        events->OnReadyForInters.Add(this, &LevelManager::ShowIntersAfterLevelCompeleted);
    }
    if (SpecialLevelManager* store = SpecialLevels()) store->OnSpecialLevelSelected.Add(this, &LevelManager::StartSpecialLevel);
    // The manager listens to its own signal: a direct choice of a hard level and one made after a
    // rewarded video both start the level by raising it.
    OnBossLevelSelected.Add(this, &LevelManager::StartBossLevel);
    DebugOptions::OnLevelInvoked().Add(this, &LevelManager::StartGame);
    ParseLevelOrders();
}

void LevelManager::OnDestroy() {
    if (EventManager* events = Events()) {
        events->OnStartGame.Remove(this, &LevelManager::StartGame);
        events->OnReadyForInters.Remove(this, &LevelManager::ShowIntersAfterLevelCompeleted);
    }
    // This signal is reached without the hub, so it has to be left even when the event manager is
    // already gone.
    DebugOptions::OnLevelInvoked().Remove(this, &LevelManager::StartGame);
}

void LevelManager::ParseLevelOrders() {
    const RemoteConfigManager* remote = Remote();
    // Both lists are emptied first, so that a text that is missing now does not leave the items of
    // an earlier parse behind.
    _levelOrderList = {};
    _bossLevelOrderList = {};
    _isRemoteFetched = remote && ParseOrder(remote->LevelOrderJson, _levelOrderList, "level order");
    _isBossLevelRemoteFetched = remote && ParseOrder(remote->BossLevelOrderJson, _bossLevelOrderList, "hard-level order");
    // One more than the number of items: three items give 4, and without an order it is 1. It
    // serves as the exclusive upper bound of the random draw, and the last level of the series is
    // this count minus 1.
    _totalLevelCount = static_cast<int>(_levelOrderList.LevelOrderListItems.size()) + 1;
}

int LevelManager::LevelFileNumberFor(int levelNumber) const {
    // Zero and negative numbers count as level 1, which also keeps the index n - 1 from going
    // below 0.
    const int n = std::max(levelNumber, 1);
    if (!_isRemoteFetched) return n;
    const int length = static_cast<int>(_levelOrderList.LevelOrderListItems.size());
    // Past the end of the order a player gets a level of it at random, drawn anew each start.
    if (n > length || _totalLevelCount < 1) return Engine::Random::Range(1, _totalLevelCount);
    // With the ids 5, 9, 2 in the order, level 2 plays file 9. Level 7 is past the end and has
    // already returned a draw from 1 to 3, which is used as the file number itself.
    return _levelOrderList.LevelOrderListItems[static_cast<size_t>(n - 1)].LevelId;
}

// The index counts from 0. With the ids 12 and 40, index 1 gives file 40; an index outside the
// order, or no order, gives the index itself.
int LevelManager::HardLevelFileNumberFor(int hardIndex) const {
    const auto& items = _bossLevelOrderList.LevelOrderListItems;
    if (_isBossLevelRemoteFetched && hardIndex >= 0 && hardIndex < static_cast<int>(items.size()))
        return items[static_cast<size_t>(hardIndex)].LevelId;
    return hardIndex;
}

void LevelManager::StartGame() {
    // The flag is stored when a hard level starts and dropped when it is finished, so a start in
    // between resumes the hard level. Passing true skips the rewarded video.
    if (PlayerData::InBossLevel() == 1) {
        BossLevelSelected(true);
        return;
    }
    OnNormalLevelStartedNotif.Raise();
    _isContinueRequested = false;
    if (InGamePanel* hud = Hud()) hud->SetSpecialAndNormalLevelPanels(false);
    const int levelNumber = std::max(PlayerData::CurrentLevelId(), 1);
    // A forced list takes precedence over the loader and the remote order; its level is placed
    // within this call.
    if (!_forcedPlayLevelList.empty()) {
        PlaceForcedLevel(levelNumber);
        return;
    }
    LevelAddressManager* loader = Loader();
    if (!loader) {
        Engine::Log::Error("LevelManager: there is no level loader to ask for a level", this);
        return;
    }
    const Engine::Ref<LevelManager> self(this);
    loader->RequestHandleForLevelAdd(LevelAddressManager::kNormalLevel, LevelFileNumberFor(levelNumber), 0,
                                     [self](LevelBehaviour* level) {
                                         if (LevelManager* manager = self.Get()) manager->PlaceMainLevel(level);
                                     });
}

// The flag decides what CurrentLevel() answers while the level initializes. The main series
// initializes first, so the new level is not current yet; a hard level is already current by then.
void LevelManager::Adopt(LevelBehaviour* level, bool initializeFirst) {
    if (initializeFirst) level->Initialize(this);
    _currentLevel = Engine::Ref<LevelBehaviour>(level);
    if (!initializeFirst) level->Initialize(this);
    if (Engine::GameObject* root = _levelTemplateMain.Get()) level->transform()->SetParent(root->transform(), false);
}

std::function<void()> LevelManager::CloseHudHintButtons() const {
    // Holds a Ref to the panel, so running the function after the panel is gone does nothing.
    return [hud = Engine::Ref<InGamePanel>(Hud())] {
        if (InGamePanel* panel = hud.Get()) panel->CloseHintButtons();
    };
}

void LevelManager::CloseLoadingScreen() {
    if (Init* loading = GetGameManager() ? GetGameManager()->LoadingScreen.Get() : nullptr) loading->CloseLoadingCanvas();
}

void LevelManager::PlaceMainLevel(LevelBehaviour* level) {
    // Checked before ClearLevel, so a missing level leaves the one in place untouched.
    if (!level) {
        Engine::Log::Error("LevelManager: no level arrived to place", this);
        return;
    }
    ClearLevel();
    // Set before StartLevel is signalled, so a listener that asks for PlacedLevelType gets the new
    // kind.
    _placedKind = PlacedKind::Main;
    if (EventManager* events = Events()) events->StartLevel();
    // The engine keeps every loaded asset (remote configuration wrote into cached ones).
    Engine::Log::Info("Unused assets stay loaded", this);
    Adopt(level, true);
    // The first level shows where to tap at once; the granted hint hides the HUD's hint button.
    if (PlayerData::CurrentLevelId() <= 1) level->ActivateHintOnLevel(CloseHudHintButtons(), true);
    FillHud(true);
    const SpecialLevelManager* store = SpecialLevels();
    if (InGamePanel* hud = Hud(); hud && store && store->IsAnySpecialLevelUncompleted()) hud->SetSpecialLevelButton(true);
    // Closed only after the level is adopted and the HUD is filled, so the loading canvas stays up
    // until there is something to show.
    CloseLoadingScreen();
    level->OnLevelFinished.Add(this, &LevelManager::LevelFinished);
    HideCrossPromotion();
}

void LevelManager::PlaceForcedLevel(int levelNumber) {
    ClearLevel();
    _placedKind = PlacedKind::Main;
    // The list repeats: with three prefabs, level 5 gives (5 - 1) % 3 = 1, the second prefab.
    // StartGame passes at least 1, so the index is not negative, and it calls this only when the
    // list has entries, so the division is by more than 0.
    const auto& prefab = _forcedPlayLevelList[static_cast<size_t>((levelNumber - 1) % static_cast<int>(_forcedPlayLevelList.size()))];
    Engine::GameObject* root = _levelTemplateMain.Get();
    Engine::GameObject* instance = prefab ? prefab->Instantiate(root ? root->transform() : nullptr) : nullptr;
    LevelBehaviour* level = instance ? instance->GetComponent<LevelBehaviour>() : nullptr;
    if (!level) {
        Engine::Log::Error("LevelManager: the forced level " + std::to_string(levelNumber) + " is not a level", this);
        // An instance that is not a level is destroyed here, since nothing else holds it.
        if (instance) Engine::Destroy(instance);
        return;
    }
    level->Initialize(this);
    _currentLevel = Engine::Ref<LevelBehaviour>(level);
    if (levelNumber == 1) level->ActivateHintOnLevel(CloseHudHintButtons(), true);
    if (InGamePanel* hud = Hud()) hud->PopulateView();
    if (HudPanel* holder = MechanicBarHolder()) holder->PopulateView();
    level->OnLevelFinished.Add(this, &LevelManager::LevelFinished);
    CloseLoadingScreen();
    if (InGamePanel* hud = Hud()) hud->ChangeTextLanguage();
}

void LevelManager::LevelFinished() {
    // Heard once per placed level.
    if (LevelBehaviour* level = CurrentLevel()) level->OnLevelFinished.Remove(this, &LevelManager::LevelFinished);
    // The progress is stored before the event manager is told, so its listeners find the level
    // number already advanced. RequestArdelle counts on that advanced number.
    LevelCompleted();
    if (EventManager* events = Events()) events->LevelCompleted();
    Engine::Log::Info(kLevelCompleted, this);
}

void LevelManager::LevelCompleted() {
    switch (_placedKind) {
        case PlacedKind::Main: {
            // With three items _totalLevelCount is 4, so finishing level 3 marks the game
            // completed, and the stored number then goes on to 4.
            const int levelNumber = std::max(PlayerData::CurrentLevelId(), 1);
            // Without a level order the series has no known end.
            if (_isRemoteFetched && levelNumber >= _totalLevelCount - 1) PlayerData::IsGameCompleted(1);
            Engine::Log::Info("cross promo activated started", this);
            // A failure there is logged and the level still completes.
            try {
                if (CrossPromoPanel* crossPromotion = CrossPromotion()) {
                    crossPromotion->LoadCrossPromoCardVideo();
                    crossPromotion->LoadHalfPageCrossPromo();
                }
            } catch (const std::exception& e) {
                Engine::Log::Error(std::string("LevelManager: the cross-promotion cards failed: ") + e.what(), this);
            }
            Engine::Log::Info("cross promo activated ended", this);
            // Raised before the stored number advances, so a listener that reads CurrentLevelId
            // still sees the level just finished.
            OnNormalLevelFinishedNotif.Raise();
            // A damaged store's largest number stays where it is rather than wrapping round.
            PlayerData::CurrentLevelId(levelNumber < std::numeric_limits<int>::max() ? levelNumber + 1 : levelNumber);
            break;
        }
        case PlacedKind::Special:
            if (InGamePanel* hud = Hud()) hud->SetSpecialLevelBackButton(false);
            AdvanceChapter();
            OnSpecialLevelCompletedNotif.Raise(_currentSpecialLevelChapterIndex, _currentSpecialLevelIndexInChapter);
            break;
        case PlacedKind::Hard:
            OnHardLevelCompleted.Raise(_currentHardLevelIndex);
            // Dropping the flag here lets the StartGame that follows the hard level go on with the
            // main series instead of starting the same hard level again.
            PlayerData::InBossLevel(0);
            break;
    }
}

void LevelManager::ShowIntersAfterLevelCompeleted() {
    // The answer is not used; whether a review was asked for makes no difference to the level
    // flow.
    if (GameManager* hub = GetGameManager()) hub->RequestArdelle();
}

void LevelManager::ContinueToNextLevel() {
    // _placedKind still names the finished level here, because it changes only when another one is
    // placed.
    switch (_placedKind) {
        case PlacedKind::Special: {
            // The position was advanced when the level finished: past the third level the chapter
            // is over, otherwise its next level starts.
            const SpecialLevelManager* store = SpecialLevels();
            SpecialLevelPanel* chapters = ChapterList();
            // The index counts from 0 and is already advanced. After the first level it is 1 and
            // the chapter goes on; after the third it is 3 and the main series returns.
            if (store && chapters && store->GetIndexInChapter(_specialLevelId) <= 2)
                chapters->SpecialLevelSelected(_specialLevelId);
            else
                CloseSpecialLevel();
            break;
        }
        case PlacedKind::Hard:
            if (TransitionBehaviour* sweep = Transition()) {
                const Engine::Ref<TransitionBehaviour> held(sweep);
                // The sweep is finished by its own callback, which looks it up again through a Ref
                // because the panel may be gone by then.
                sweep->StartTransition([held] {
                    if (TransitionBehaviour* t = held.Get()) t->FinishTransition();
                });
            }
            // A repeated call during the wait does not start a second return to the main series.
            if (!_currentBossLevelFinishCo.IsRunning()) _currentBossLevelFinishCo = Engine::StartRoutine(this, BossLevelFinish());
            break;
        case PlacedKind::Main:
            StartGame();
            break;
    }
    // After a decision level its chapter's progress is kept here (LastPlayedSpecialChapterLevelIndex
    // and the chapter's CompletedLevelNumber).
}

// LevelCompleted has already dropped the hard-level flag, so the StartGame inside
// CloseSpecialLevel starts a main level.
Engine::Routine LevelManager::BossLevelFinish() {
    co_await Engine::WaitForSeconds(kHardLevelSweepWait);
    CloseSpecialLevel();
    _currentBossLevelFinishCo = {};
}

// Serves hard levels as well as special ones. The old level goes at once, while the main level may
// arrive later through the loader; its own ClearLevel then finds nothing left to remove.
void LevelManager::CloseSpecialLevel() {
    ClearLevel();
    StartGame();
    if (InGamePanel* hud = Hud()) Tools::TransformTools::SetActive(hud->CloseSpecialLevelButton(), false);
}

void LevelManager::ClearLevel() {
    LevelBehaviour* level = _currentLevel.Get();
    // Callers need no check of their own: an empty reference or a level already being destroyed
    // ends here.
    if (Gone(level)) return;
    level->OnLevelFinished.Remove(this, &LevelManager::LevelFinished);
    Engine::GameObject* object = level->gameObject();
    // The store takes back only what it made. A forced level, or the fallback level from the
    // resources, is refused there and destroyed instead.
    if (!Engine::Addressables::ReleaseInstance(object)) Engine::Destroy(object);
}

void LevelManager::BossLevelSelected(bool isInBossLevel) {
    const int levelNumber = PlayerData::CurrentLevelId();
    // Integer division gives the position among the hard levels, counted from 0: level 20 gives 1,
    // and so does level 25.
    const int hardIndex = levelNumber / 10 - 1;
    // The file number and the index are two different values. With the ids 12 and 40, level 20
    // loads file 40 while the hard-level signals report index 1.
    const int fileNumber = HardLevelFileNumberFor(hardIndex);
    const RemoteConfigManager* remote = Remote();
    // The video comes first only when the remote flag asks for it and this is a new choice. A
    // resumed hard level, or a missing remote configuration, starts directly.
    if (!(remote && remote->HardLevelWithRewarded) || isInBossLevel) {
        OnBossLevelSelected.Raise(fileNumber);
    } else {
        const Engine::Ref<LevelManager> self(this);
        // Bound to this manager: a video that closes once the scene is gone starts nothing.
        OrvendellGames::ZelvarModule::Zelvar::RewardedVideo().Show(
            OrvendellGames::ZelvarModule::AdCallback(this, [self, fileNumber] {
                if (LevelManager* manager = self.Get()) manager->OnBossLevelSelected.Raise(fileNumber);
            }),
            nullptr, kHardLevelTag + std::to_string(levelNumber));
    }
    _currentHardLevelIndex = hardIndex;
    OnHardLevelStarted.Raise(hardIndex);
}

void LevelManager::StartBossLevel(int id) {
    if (TransitionBehaviour* sweep = Transition()) sweep->StartTransition();
    const Scripts::UIManager* ui = GetGameManager() ? GetGameManager()->UIManager.Get() : nullptr;
    if (FinishPanel* finish = ui ? ui->finishPanel.Get() : nullptr) finish->RefreshPanels();
    // One start at a time: the handle is cleared in PlaceHardLevel, so a further selection during
    // the wait is dropped.
    if (_currentBossLevelStartCo.IsRunning()) return;
    _currentBossLevelStartCo = Engine::StartRoutine(this, BossLevelStart(id));
}

Engine::Routine LevelManager::BossLevelStart(int id) {
    // Gives the sweep time to run before the level is requested; the old level stays in place
    // until PlaceHardLevel replaces it.
    co_await Engine::WaitForSeconds(kHardLevelSweepWait);
    // Stored before the load, so a start of the game from here on resumes the hard level.
    PlayerData::InBossLevel(1);
    InputController::IsInputDeactivated(false);
    LevelAddressManager* loader = Loader();
    if (!loader) {
        Engine::Log::Error("LevelManager: there is no level loader to ask for the hard level", this);
        co_return;
    }
    const Engine::Ref<LevelManager> self(this);
    // Hard levels are stored under the same addresses as the main series: id 40 asks for
    // "Level40".
    loader->RequestHandleForLevelAdd(LevelAddressManager::kNormalLevel, id, 0, [self](LevelBehaviour* level) {
        if (LevelManager* manager = self.Get()) manager->PlaceHardLevel(level);
    });
}

void LevelManager::PlaceHardLevel(LevelBehaviour* level) {
    TransitionBehaviour* sweep = Transition();
    // The sweep is finished and the start handle cleared before the null check, so a failed load
    // neither leaves the sweep on screen nor blocks the next try.
    if (sweep) sweep->FinishTransition();
    _currentBossLevelStartCo = {};
    if (!level) {
        Engine::Log::Error("LevelManager: no hard level arrived to place", this);
        return;
    }
    ClearLevel();
    _placedKind = PlacedKind::Hard;
    if (EventManager* events = Events()) events->StartLevel();
    // False makes the level current before its Initialize runs, unlike in the main series.
    Adopt(level, false);
    FillHud(false);
    level->OnLevelFinished.Add(this, &LevelManager::LevelFinished);
    if (InGamePanel* hud = Hud()) {
        hud->CloseProgressBars();
        hud->SetSpecialLevelButton(false);
    }
    CloseLoadingScreen();
    HideCrossPromotion();
}

void LevelManager::StartSpecialLevel(int id) {
    // A second selection while one loads is ignored.
    if (!_isSpecialLevelSelectionArmed) return;
    // Each way out of the load has to set this again, or no chapter can be chosen any more:
    // SpecialLevelArrived does so on failure, PlaceSpecialLevel once the level is placed or found
    // gone.
    _isSpecialLevelSelectionArmed = false;
    _specialLevelId = id;
    if (InGamePanel* hud = Hud()) {
        hud->SetSpecialLevelBackButton(true);
        hud->SetSpecialAndNormalLevelPanels(true);
    }
    if (const SpecialLevelManager* store = SpecialLevels())
        SetSpecialLevelPosition(store->GetChapterId(id), store->GetIndexInChapter(id));
    // The index counts from 0 and the file numbers from 1: chapter 3 at index 1 asks for
    // "SP3_LV2".
    const int number = _currentSpecialLevelIndexInChapter + 1;
    const int chapter = _currentSpecialLevelChapterIndex;
    const Engine::Ref<LevelManager> self(this);
    // Number and chapter are captured by value, because the sweep may run this later. A missing
    // loader is reported as a level that did not arrive, which arms the selection again.
    auto request = [self, number, chapter] {
        LevelManager* manager = self.Get();
        LevelAddressManager* loader = manager ? manager->Loader() : nullptr;
        if (!loader) {
            if (manager) manager->SpecialLevelArrived(nullptr);
            return;
        }
        loader->RequestHandleForLevelAdd(LevelAddressManager::kSpecialLevel, number, chapter, [self](LevelBehaviour* level) {
            if (LevelManager* m = self.Get()) m->SpecialLevelArrived(level);
        });
    };
    // With a sweep the request is handed to it as a callback; without one it runs at once.
    if (TransitionBehaviour* sweep = Transition())
        sweep->StartTransition(request);
    else
        request();
    if (InGamePanel* hud = Hud()) hud->SetSpecialLevelButton(false);
}

void LevelManager::SpecialLevelArrived(LevelBehaviour* level) {
    if (!level) {
        Engine::Log::Error("LevelManager: no special level arrived; the chapter can be chosen again", this);
        _isSpecialLevelSelectionArmed = true;
        if (TransitionBehaviour* sweep = Transition()) sweep->FinishTransition();
        return;
    }
    // Hidden until PlaceSpecialLevel has removed the old level, so the two are not shown together
    // during the wait.
    level->gameObject()->SetActive(false);
    Engine::StartRoutine(this, PlaceSpecialLevel(Engine::Ref<LevelBehaviour>(level)));
    OnSpecialLevelStartedNotif.Raise(_currentSpecialLevelChapterIndex, _currentSpecialLevelIndexInChapter);
}

Engine::Routine LevelManager::PlaceSpecialLevel(Engine::Ref<LevelBehaviour> arrived) {
    TransitionBehaviour* sweep = Transition();
    // Waits a third of the transition time, so a time of 3 gives 1 second; without a sweep the
    // wait is 0.
    co_await Engine::WaitForSeconds(sweep ? sweep->TransitionTime() / 3 : 0);
    // Looked up again, because the pointer from before the wait may no longer be valid.
    if (TransitionBehaviour* t = Transition()) t->FinishTransition();
    LevelBehaviour* level = arrived.Get();
    // The level can be destroyed during the wait. This is checked before ClearLevel, so the
    // current level stays when the new one is lost.
    if (Gone(level)) {
        Engine::Log::Error("LevelManager: the special level went before it was placed; the chapter can be chosen again", this);
        _isSpecialLevelSelectionArmed = true;
        co_return;
    }
    ClearLevel();
    _placedKind = PlacedKind::Special;
    _currentLevel = Engine::Ref<LevelBehaviour>(level);
    // Made current and active before StartLevel and Initialize, so listeners and the level itself
    // already find it in place.
    level->gameObject()->SetActive(true);
    if (EventManager* events = Events()) events->StartLevel();
    InputController::IsInputDeactivated(false);
    level->Initialize(this);
    if (Engine::GameObject* root = _levelTemplateMain.Get()) level->transform()->SetParent(root->transform(), false);
    FillHud(false);
    if (InGamePanel* hud = Hud()) hud->SetSpecialLevelProgressBarOnLevelStart();
    level->OnLevelFinished.Add(this, &LevelManager::LevelFinished);
    // Armed only now, when the level is fully placed, so a selection cannot overlap with the
    // placement.
    _isSpecialLevelSelectionArmed = true;
    if (InGamePanel* hud = Hud()) Tools::TransformTools::SetActive(hud->CloseSpecialLevelButton(), true);
    HideCrossPromotion();
}

void LevelManager::AdvanceChapter() {
    SpecialLevelManager* store = SpecialLevels();
    if (!store) return;
    const int position = store->GetIndexInChapter(_specialLevelId);
    const auto index = static_cast<size_t>(_specialLevelId);
    auto document = store->GetDataContainer();
    // The id is also the index into the chapter list. A negative id would turn into a huge
    // unsigned index, so the sign is tested as well, and an unknown id changes nothing.
    if (_specialLevelId < 0 || index >= document.newSpecialLevelLoadDatas.size()) return;
    store->ModifyIndexInChapter(document.newSpecialLevelLoadDatas[index], position + 1);
    // Positions 0 to 2 are the three levels of a chapter: a finish at 1 stores 2 and stops here, a
    // finish at 2 stores 3 and goes on to mark the chapter completed.
    if (position + 1 <= 2) return;
    // Read again, because the first document was taken before the position changed and passing its
    // entry on would carry the old position.
    auto advanced = store->GetDataContainer();
    if (index < advanced.newSpecialLevelLoadDatas.size()) store->ModifyIsCompleted(advanced.newSpecialLevelLoadDatas[index]);
}

SpecialLevelManager* LevelManager::SpecialLevels() const {
    return GetGameManager() ? GetGameManager()->SpecialLevelManager.Get() : nullptr;
}

SpecialLevelPanel* LevelManager::ChapterList() const {
    const Scripts::UIManager* ui = GetGameManager() ? GetGameManager()->UIManager.Get() : nullptr;
    return ui ? ui->SpecialLevelPanel.Get() : nullptr;
}

CrossPromoPanel* LevelManager::CrossPromotion() const {
    const Scripts::UIManager* ui = GetGameManager() ? GetGameManager()->UIManager.Get() : nullptr;
    return ui ? ui->CrossPromoPanel.Get() : nullptr;
}

void LevelManager::HideCrossPromotion() {
    if (CrossPromoPanel* crossPromotion = CrossPromotion()) crossPromotion->HidePanel();
}

Scripts::LevelType LevelManager::PlacedLevelType() const {
    switch (_placedKind) {
        case PlacedKind::Hard: return Scripts::LevelType::HardLevel;
        case PlacedKind::Special: return Scripts::LevelType::SpecialLevel;
        case PlacedKind::Main: break;
    }
    return Scripts::LevelType::NormalLevel;
}

// Lets a sender start these actions by name. The argument type has to fit: BossLevelSelected
// without a bool goes on to the base class, as does an unknown name. True means the message was
// handled.
bool LevelManager::ReceiveMessage(std::string_view method, const Engine::MessageArgument& argument) {
    if (std::holds_alternative<std::monostate>(argument)) {
        if (method == "ContinueToNextLevel") {
            ContinueToNextLevel();
            return true;
        }
        if (method == "RetryCurrentLevel") {
            RetryCurrentLevel();
            return true;
        }
    }
    if (method == "BossLevelSelected" && std::holds_alternative<bool>(argument)) {
        BossLevelSelected(std::get<bool>(argument));
        return true;
    }
    return CustomBehaviour::ReceiveMessage(method, argument);
}

// Passes a used hint on to the signal of its level kind, with the position kept from the last
// start; Animal raises nothing.
void LevelManager::HintUsedNotif(Scripts::LevelType levelType) {
    switch (levelType) {
        case Scripts::LevelType::HardLevel: OnHardLevelHintUsedNotif.Raise(_currentHardLevelIndex); break;
        case Scripts::LevelType::SpecialLevel:
            OnSpecialLevelHintUsedNotif.Raise(_currentSpecialLevelChapterIndex, _currentSpecialLevelIndexInChapter);
            break;
        case Scripts::LevelType::NormalLevel: OnNormalLevelHintUsed.Raise(); break;
        case Scripts::LevelType::Animal: break;
    }
}

}  // namespace PelliquinStudio::Scripts

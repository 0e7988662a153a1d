/*
 * Runs the decision levels around one saved count of completed levels, which is also the index in
 * set 0 of the next level to play. Start builds the offer list and the taken offers, then listens
 * for level starts; each start leads to a delayed offer check that may raise the offer signals.
 * CreateDecisionLevel swaps the main level for a decision level, and the outcome methods continue,
 * restart or complete it. The running level is reached through GetCurrentDecisionLevel, which
 * hides a level being destroyed. The count, skin and start step must be set before
 * CreateDecisionLevel reads them.
 */
#include "game/Scripts/DecisionLevelSystem/Scripts/DecisionLevelsManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/data/Resources.h"
#include "engine/text/Format.h"
#include "game/Scripts/Data/PlayerData.h"
#include "game/Scripts/DecisionLevelSystem/Scripts/DecisionLevelsCanvasController.h"
#include "game/Scripts/DecisionLevelSystem/Scripts/Level/DecisionsLevelBase.h"
#include "game/Scripts/Managers/EventManager.h"
#include "game/Scripts/Managers/GameManager.h"
#include "game/Scripts/Managers/LevelManager.h"
#include "game/Scripts/Managers/UIManager.h"
#include "game/Scripts/UI/FinishPanel.h"
#include "game/Scripts/UI/InGamePanel.h"
#include "publisher/analytics/IFirebaseAnalyticsService.h"
#include "publisher/analytics/Quintrel.h"

namespace PelliquinStudio::Scripts::DecisionLevelSystem::Scripts {

namespace {

using OrvendellGames::QuintrelModule::AnalyticsParameters;
using OrvendellGames::QuintrelModule::IFirebaseAnalyticsService;
using OrvendellGames::QuintrelModule::Quintrel;
using PelliquinStudio::Scripts::EventManager;
using PelliquinStudio::Scripts::GameManager;
using PelliquinStudio::Scripts::Data::PlayerData;

// Args is deduced from the event and from the passed values, so their types must match exactly.
// The calls in this class pass none.
template <class... Args>
void RaiseIfHeard(const Engine::Event<Args...>& event, Args... args) {
    if (event.HasSubscribers()) event.Raise(args...);
}

// Null counts as leaving. Both the component and its object are asked, because destroying the
// object does not have to mark the component itself.
bool IsLeaving(const Engine::Component* component) {
    return !component || component->IsDestroyPending() || component->gameObject()->IsDestroyPending();
}

// Without a registered analytics service the event is dropped silently, so callers need no check
// of their own.
void SendFirebase(const std::string& eventName, const AnalyticsParameters& parameters) {
    if (auto service = Quintrel::Service<IFirebaseAnalyticsService>()) service->SendCustom(eventName, parameters);
}

}  // namespace

void DecisionLevelsManager::Reflect(Engine::Visitor& v) {
    v.Field("canvasController", canvasController);
    v.Field("latestStepIndex", latestStepIndex);
}

DecisionLevelsCanvasController* DecisionLevelsManager::CanvasController() const { return canvasController.Get(); }

// A level waiting for its destruction still has a reachable pointer. Treating it as none keeps
// late callers from acting on it.
DecisionsLevelBase* DecisionLevelsManager::GetCurrentDecisionLevel() const {
    DecisionsLevelBase* level = _currentDecisionLevel.Get();
    return IsLeaving(level) ? nullptr : level;
}

// On return the container pointer is set, if only to an empty container, so Start and StringToJson
// use it without a check.
void DecisionLevelsManager::EnsureContainer() {
    if (decisionLevelsContainerData) return;
    decisionLevelsContainerData = Engine::Resources::LoadConfig<Scripts::DecisionLevelsContainerData>();
    if (!decisionLevelsContainerData) {
        Engine::Log::Error("DecisionLevelsManager: there is no decision-level configuration; no level is offered", this);
        decisionLevelsContainerData = std::make_shared<Scripts::DecisionLevelsContainerData>();
    }
}

// The order matters: StringToJson guarantees the container and fills the offers, and the save must
// be read before its count decides which offers are taken.
void DecisionLevelsManager::Start() {
    StringToJson();
    DecisionLevelsSaveData = {};
    GetDecisionsLevelSaveData();
    // A document without the completed count (or a new one) starts it at none.
    if (!DecisionLevelsSaveData.levelSaveDataAsIndex.ContainsKey(0)) DecisionLevelsSaveData.levelSaveDataAsIndex[0] = 0;
    // Written back at once, so the stored document holds a completed count from the first start
    // on.
    SetDecisionsLevelSaveData();
    _revealData.clear();
    const auto& offers = decisionLevelsContainerData->DisplayLevelDataList;
    const int completed = GetLevelIndexToPlay();
    // The first offers, one for each completed level, count as taken. With offers 3, 7, 12 and two
    // levels completed, 3 and 7 are taken and 12 stays open. The size check covers a count larger
    // than the list.
    for (int i = 0; i < completed && static_cast<size_t>(i) < offers.size(); ++i)
        _revealData.emplace_back(offers[static_cast<size_t>(i)].displayIndex);
    ToggleAnalytics(true);
    GameManager* hub = GameManager::Instance();
    if (EventManager* events = hub ? hub->EventManager.Get() : nullptr) {
        events->OnLevelStarted.Add(this, &DecisionLevelsManager::TryCreatePopup);
        // The hub's events object is kept so that OnDestroy unsubscribes from the same one without
        // asking the hub again.
        _subscribedEvents = Engine::Ref<EventManager>(events);
    } else {
        Engine::Log::Error("DecisionLevelsManager: there is no event hub; no level is offered", this);
    }
    _isStarted = true;
}

// The destroyed signal goes out whether or not a level is running, and before the analytics
// handlers are removed.
void DecisionLevelsManager::OnDestroy() {
    RaiseIfHeard(OnDecisionLevelDestroyed);
    ToggleAnalytics(false);
    if (EventManager* events = _subscribedEvents.Get()) events->OnLevelStarted.Remove(this, &DecisionLevelsManager::TryCreatePopup);
}

void DecisionLevelsManager::ToggleAnalytics(bool isOn) {
    auto toggle = [this, isOn](auto& event, auto handler) {
        // Removing first keeps one handler per event even when this is switched on twice;
        // otherwise each analytics event would be sent twice.
        event.Remove(this, handler);
        if (isOn) event.Add(this, handler);
    };
    toggle(OnSendOfferPopupClickEvent, &DecisionLevelsManager::SendStartCompleteEventsToFirebase);
    toggle(OnSendCompleteLevelEvent, &DecisionLevelsManager::SendStartCompleteEventsToFirebase);
    toggle(OnSendDecisionResultEvent, &DecisionLevelsManager::SendDecisionEventsToFirebase);
    toggle(OnSendRewardedClickEvent, &DecisionLevelsManager::SendRewardedContinueEventsToFirebase);
}

void DecisionLevelsManager::StringToJson() {
    EnsureContainer();
    auto& list = decisionLevelsContainerData->DisplayLevelDataList;
    // Cleared before parsing, so a failed parse leaves no offers from an earlier list behind.
    list.clear();
    const std::string& text = decisionLevelsContainerData->DisplayLevelDataString();
    if (auto parsed = Scripts::DecisionLevelsContainerData::ParseDisplayLevels(text)) {
        list = std::move(*parsed);
    } else {
        Engine::Log::Warning("DecisionLevelsManager: the offer levels \"" + text + "\" are not a comma list of numbers; no level is offered", this);
    }
}

// When nothing readable is stored, the current document stays as it is. Start resets it
// beforehand, so a failed read there means the defaults.
void DecisionLevelsManager::GetDecisionsLevelSaveData() {
    if (auto stored = Get<Scripts::DecisionLevelsSaveData>(DecisionsSaveData)) DecisionLevelsSaveData = std::move(*stored);
}

void DecisionLevelsManager::SetDecisionsLevelSaveData() { Set(DecisionsSaveData, DecisionLevelsSaveData); }

// Uses Find because this method is const and must not insert an entry; a missing count reads as 0.
int DecisionLevelsManager::GetLevelIndexToPlay() const {
    const int* completed = DecisionLevelsSaveData.levelSaveDataAsIndex.Find(0);
    return completed ? *completed : 0;
}

// The level id is read when the signal arrives and passed by value, so the delayed check judges
// the level that started.
void DecisionLevelsManager::TryCreatePopup() { Engine::StartRoutine(this, TryCreateOfferPanel(PlayerData::CurrentLevelId())); }

// With offers 3 and 7, one level completed and two in the set, level 7 is offered: it is listed,
// not taken, and 1 is below 2. Level 3 is refused as taken.
bool DecisionLevelsManager::IsOffered(int level) const {
    if (!decisionLevelsContainerData) return false;
    bool listed = false;
    for (const DisplayLevelData& entry : decisionLevelsContainerData->DisplayLevelDataList) listed = listed || entry.displayIndex == level;
    if (!listed) return false;
    for (const Scripts::RevealData& taken : _revealData)
        if (taken.popupLevelIndex == level) return false;
    // Once every level of the set is completed there is none left to play.
    return GetLevelIndexToPlay() < decisionLevelsContainerData->FirstSetLevelCount();
}

Engine::Routine DecisionLevelsManager::TryCreateOfferPanel(int currentLevelIndex) {
    co_await Engine::WaitForSeconds(0);
    // The conditions are tested after the wait, so an offer taken in the meantime is not made
    // again.
    if (IsOffered(currentLevelIndex)) CreateOfferPanel();
}

void DecisionLevelsManager::CreateOfferPanel() {
    GameManager* hub = GameManager::Instance();
    PelliquinStudio::Scripts::UIManager* ui = hub ? hub->UIManager.Get() : nullptr;
    if (PelliquinStudio::Scripts::FinishPanel* finish = ui ? ui->finishPanel.Get() : nullptr) finish->HidePanel();
    // Raised before the offer signal, so its listeners can settle where the panel goes before the
    // panel is asked for.
    RaiseIfHeard(OnSetPanelTransform);
    RaiseIfHeard(OnOfferPanelCalled);
}

void DecisionLevelsManager::DestroyCurrentLevelObject() {
    DecisionsLevelBase* level = _currentDecisionLevel.Get();
    // A level already on its way out is destroyed once.
    if (level && !level->gameObject()->IsDestroyPending()) Engine::Destroy(level->gameObject());
    // Clearing the reference makes the level count as gone at once, before the engine has finished
    // destroying it.
    _currentDecisionLevel = {};
}

void DecisionLevelsManager::CreateDecisionLevel(bool /*isRestart*/) {
    const int index = GetLevelIndexToPlay();
    const Scripts::DecisionLevelsData* data =
        decisionLevelsContainerData ? decisionLevelsContainerData->Level(0, index) : nullptr;
    Engine::GameObject* templateRoot = data && data->levelTemplate ? data->levelTemplate->Root() : nullptr;
    // Checked before the main level is cleared, so a missing level leaves the player where they were.
    if (!templateRoot || !templateRoot->GetComponent<DecisionsLevelBase>()) {
        Engine::Log::Error("DecisionLevelsManager: there is no decision level " + std::to_string(index) +
                               " to play (set 0 has " +
                               std::to_string(decisionLevelsContainerData ? decisionLevelsContainerData->FirstSetLevelCount() : 0) +
                               " levels)",
                           this);
        return;
    }
    GameManager* hub = GameManager::Instance();
    PelliquinStudio::Scripts::LevelManager* levels = hub ? hub->LevelManager.Get() : nullptr;
    if (levels) levels->ClearLevel();
    RaiseIfHeard(OnBeforeDecisionLevelCreated);
    // Remembers the skin the level began with, which RestartLevel puts back.
    _initialSkinIndex = DecisionLevelsSaveData.skinSaveIndex;
    DestroyCurrentLevelObject();
    Engine::GameObject* created = data->levelTemplate->Instantiate(transform());
    DecisionsLevelBase* level = created ? created->GetComponent<DecisionsLevelBase>() : nullptr;
    // The template was checked above, but the copy is checked as well. A copy without the level
    // component is destroyed so that it does not stay in the scene.
    if (!level) {
        if (created) Engine::Destroy(created);
        Engine::Log::Error("DecisionLevelsManager: the decision level could not be made", this);
        return;
    }
    _currentDecisionLevel = Engine::Ref<DecisionsLevelBase>(level);
    if (levels) levels->SetCurrentLevel(level);
    // The start step must exist in this level: with 4 steps, 2 is kept, while 4 or -1 becomes 0.
    // It is set before Init so that Init can rely on it.
    level->currentStepIndex = latestStepIndex >= 0 && latestStepIndex < data->StepCount() ? latestStepIndex : 0;
    level->Init(decisionLevelsContainerData, 0, index);
    RaiseIfHeard(OnDecisionLevelCreated);
    const auto& offers = decisionLevelsContainerData->DisplayLevelDataList;
    // Creating the level takes the offer at the same position, so with offers 3 and 7 and one
    // completed level it takes 7. A restart adds the same entry again, which does not change the
    // result of IsOffered.
    if (static_cast<size_t>(index) < offers.size()) _revealData.emplace_back(offers[static_cast<size_t>(index)].displayIndex);
    // Fetched again because a listener of the created signal may already have destroyed the level.
    if (DecisionsLevelBase* alive = GetCurrentDecisionLevel())
        if (Engine::GameObject* holder = alive->GameplayHolder()) holder->SetActive(true);
}

Engine::Routine DecisionLevelsManager::CRCreateFailPanel() {
    RaiseIfHeard(OnFailPanelCalled);
    co_await Engine::WaitForSeconds(kFailPanelDelay);
    // Looked up after the wait, since the level may have been closed during it; then no panel is
    // asked for.
    DecisionsLevelBase* level = GetCurrentDecisionLevel();
    if (!level) co_return;
    // A wrong choice at the first step ends the game, while one at a later step, such as step 2,
    // brings the fail panel.
    if (level->currentStepIndex != 0)
        RaiseIfHeard(OnFailPanelAppeared);
    else
        RaiseIfHeard(OnGameOverPanelAppeared);
}

// The panel goes first, and even when no level is left to receive the second chance.
void DecisionLevelsManager::ContinueLevel() {
    if (DecisionLevelsCanvasController* controller = CanvasController()) controller->DestroyFailPanel();
    if (DecisionsLevelBase* level = GetCurrentDecisionLevel()) level->GiveSecondChange();
}

void DecisionLevelsManager::RestartLevel() {
    latestStepIndex = 0;
    DestroyCurrentLevelObject();
    // Must come before CreateDecisionLevel, which records the current skin as the new starting
    // one. If the level began with skin 2 and 5 was picked, 2 is restored and recorded; in the
    // other order 5 would be recorded.
    DecisionLevelsSaveData.skinSaveIndex = _initialSkinIndex;
    CreateDecisionLevel(false);
}

// The signal is raised while the level still exists, so listeners can still reach it. The
// completed count is not changed here; SaveLevelData does that.
void DecisionLevelsManager::CompleteLevel() {
    latestStepIndex = 0;
    RaiseIfHeard(OnDecisionLevelDestroyed);
    DestroyLevel();
}

// The decision level and its panels are removed before StartGame brings back the main game, so the
// two do not overlap.
void DecisionLevelsManager::DestroyLevel() {
    DestroyCurrentLevelObject();
    if (DecisionLevelsCanvasController* controller = CanvasController()) controller->TryDestroy();
    GameManager* hub = GameManager::Instance();
    if (PelliquinStudio::Scripts::LevelManager* levels = hub ? hub->LevelManager.Get() : nullptr) levels->StartGame();
    if (PelliquinStudio::Scripts::InGamePanel* hud = PelliquinStudio::Scripts::InGamePanel::Of(hub)) hud->SetPanelForAnimalLevel(true);
}

void DecisionLevelsManager::CreateWinPanel() { RaiseIfHeard(OnSuccessPanelAppeared); }

// Raising the count also moves on to the next level: after 1 becomes 2, GetLevelIndexToPlay
// returns 2, and analytics sent later report 2.
void DecisionLevelsManager::SaveLevelData() {
    DecisionLevelsSaveData.levelSaveDataAsIndex[0] = GetLevelIndexToPlay() + 1;
    SetDecisionsLevelSaveData();
}

// Index 0 is the same as having no saved skin, as HasSavedSkinData tests for it.
void DecisionLevelsManager::SaveSkinData(int index) {
    DecisionLevelsSaveData.skinSaveIndex = index;
    SetDecisionsLevelSaveData();
}

// The taken offers in memory are left alone, so an offer taken in this session stays taken.
void DecisionLevelsManager::Test() {
    DecisionLevelsSaveData.levelSaveDataAsIndex[0] = 0;
    DecisionLevelsSaveData.skinSaveIndex = 0;
    SetDecisionsLevelSaveData();
}

void DecisionLevelsManager::SendStartCompleteEventsToFirebase(std::string eventName) {
    AnalyticsParameters parameters;
    parameters.Add(kLevelIndexParameter, GetLevelIndexToPlay());
    SendFirebase(eventName, parameters);
    // Logged even when no analytics service received the event.
    Engine::Log::Info(Engine::Format("name {0} dict {1} {2}", eventName, kLevelIndexParameter, GetLevelIndexToPlay()));
}

void DecisionLevelsManager::SendDecisionEventsToFirebase(std::string eventName, std::string resultType) {
    const DecisionsLevelBase* level = GetCurrentDecisionLevel();
    AnalyticsParameters parameters;
    parameters.Add(kLevelIndexParameter, GetLevelIndexToPlay());
    // With no running level the step is reported as 0, the same value as the first step.
    parameters.Add(kStepIndexParameter, level ? level->currentStepIndex : 0);
    parameters.Add(kButtonTypeParameter, std::move(resultType));
    SendFirebase(eventName, parameters);
}

void DecisionLevelsManager::SendRewardedContinueEventsToFirebase(std::string eventName) {
    const DecisionsLevelBase* level = GetCurrentDecisionLevel();
    AnalyticsParameters parameters;
    parameters.Add(kLevelIndexParameter, GetLevelIndexToPlay());
    parameters.Add(kStepIndexParameter, level ? level->currentStepIndex : 0);
    SendFirebase(eventName, parameters);
}

}  // namespace PelliquinStudio::Scripts::DecisionLevelSystem::Scripts

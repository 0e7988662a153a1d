/*
 * Runs the end of a level, from the finish signal to the one screen that closes it. Initialize
 * subscribes the panel to the level events; a finish starts LevelEndRoutine, which spaces out the
 * celebration, the interstitial signal and the choice with waits. The choice is split in three:
 * ReadLevelEnd gathers the facts from the managers, ChooseScreen decides from those facts alone,
 * and Show turns the decision into an active object. A level start or restart goes to
 * RefreshPanels, which hides what the routine has shown.
 */
#include "game/Scripts/UI/FinishPanel.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/text/Format.h"
#include "game/Scripts/Data/PlayerData.h"
#include "game/Scripts/Managers/AudioManager.h"
#include "game/Scripts/Managers/EventManager.h"
#include "game/Scripts/Managers/GameManager.h"
#include "game/Scripts/Managers/LevelManager.h"
#include "game/Scripts/Managers/RemoteConfigManager.h"
#include "game/Scripts/Managers/SpecialLevelManager.h"
#include "game/Scripts/UI/InGamePanel.h"
#include "game/Scripts/UI/PanelLanguage.h"
#include "game/Scripts/Utilities/DebugOptions.h"
#include "game/TimeEvent/Scripts/SubscribeOnce.h"
#include "game/Tools/TransformTools.h"

namespace PelliquinStudio::Scripts {

using Tools::TransformTools;

namespace {

// An empty reference is passed over silently here, because hiding a screen the scene lacks is no
// error; ShowScreen logs the same case.
void SetActive(const Engine::Ref<Engine::GameObject>& object, bool active) {
    if (Engine::GameObject* go = object.Get()) go->SetActive(active);
}

// A screen the level end chose; a scene without it is an error, not a silent end.
void ShowScreen(const Engine::Ref<Engine::GameObject>& screen, const char* what, const Engine::Object* panel) {
    if (Engine::GameObject* go = screen.Get())
        go->SetActive(true);
    else
        Engine::Log::Error(std::string("FinishPanel: the scene has no ") + what, panel);
}

}  // namespace

// The order of the rules matters: isSuccess decides only when neither earlier rule applies. The
// chapter index counts from 0, so 2 is the third level.
FinishPanel::Screen FinishPanel::ChooseScreen(const LevelEnd& end) {
    if (end.isSpecialLevel && end.specialLevelIndexInChapter == 2)
        return end.isAnySpecialChapterUncompleted ? Screen::SpecialLevelFinish : Screen::Win;
    // With the switch on, a main-series counter of 21 gives 21 % 10 == 1 and brings the offer; 22
    // fails the remainder test, and 111 passes it but lies above the limit of 101.
    if (end.isHardLevelsActive && !end.isSpecialLevel && !end.isHardLevel && end.currentLevelId % 10 == 1 &&
        end.currentLevelId <= kLastHardLevelOffer)
        return Screen::BossLevelOffer;
    return end.isSuccess ? Screen::Win : Screen::Lose;
}

void FinishPanel::Initialize(Scripts::UIManager* uiManager) {
    UIPanel::Initialize(uiManager);
    _finishPanelActivationTotalDelay = _delayForConfetti + _delayForFinishPage;
    // The button actions hold a reference instead of a bare pointer, so a click after the panel is
    // gone does nothing.
    const Engine::Ref<FinishPanel> self(this);
    if (Scripts::CustomButton* next = ButtonNext.Get())
        next->Initialize(uiManager, [self] { if (FinishPanel* panel = self.Get()) panel->ClickNext(); }, true);
    if (Scripts::CustomButton* retry = ButtonRetry.Get())
        retry->Initialize(uiManager, [self] { if (FinishPanel* panel = self.Get()) panel->ClickRetry(); }, true);
    if (SpecialLevelFinishPanel* chapterFinished = _specialLevelFinishPanel.Get()) chapterFinished->Initialize(uiManager);
    ListenToLevelRoad(true);
    // Besides filling the texts, this first call is what joins the panel to the language signal.
    ChangeTextLanguage();
    if (BossLevelOfferPanel* offer = _bossLevelOfferPanel.Get()) offer->Initialize(uiManager);
}

// Joins or leaves all the signals through one list, so that both directions stay matched; a
// handler added here is also removed on destruction. A missing hub is logged only when joining,
// since on leaving there is nothing left to follow.
void FinishPanel::ListenToLevelRoad(bool listen) {
    const GameManager* hub = GetGameManager();
    if (EventManager* events = hub ? hub->EventManager.Get() : nullptr) {
        SubscribeOnce(events->OnLevelFinished, this, &FinishPanel::SetWinLosePanel, listen);
        SubscribeOnce(events->OnLevelStarted, this, &FinishPanel::RefreshPanels, listen);
        SubscribeOnce(events->OnLevelRestarted, this, &FinishPanel::RefreshPanels, listen);
    } else if (listen) {
        Engine::Log::Error("FinishPanel: there is no event hub to follow the levels on", this);
    }
    // This signal belongs to the debug options and not to the hub, so it is joined and left even
    // when there is no hub.
    SubscribeOnce(DebugOptions::OnIntersDelayTimeUpdated(), this, &FinishPanel::UpdateIntersDelayTimeWithDebugOptions,
                  listen);
}

// Both groups of signals are left here, or they would go on calling a destroyed panel.
void FinishPanel::OnDestroy() {
    ListenToLevelRoad(false);
    ListenToLanguage(this, &FinishPanel::ChangeTextLanguage, false);
}

// Leaves the language signal before the work and joins it again after, so repeated calls, from
// Initialize or from the signal itself, do not add up subscriptions.
void FinishPanel::ChangeTextLanguage() {
    ListenToLanguage(this, &FinishPanel::ChangeTextLanguage, false);
    UIPanel::ChangeTextLanguage();
    PopulateTexts({_completedText.Get()}, {kCompletedKey});
    ListenToLanguage(this, &FinishPanel::ChangeTextLanguage, true);
}

void FinishPanel::SetWinLosePanel(bool isSuccess) {
    ShowPanel();
    Engine::StartRoutine(this, LevelEndRoutine(isSuccess));
}

void FinishPanel::RefreshPanels() {
    SetActive(WinPanel, false);
    SetActive(LosePanel, false);
    TransformTools::SetActive(_bossLevelOfferPanel.Get(), false);
    TransformTools::SetActive(_specialLevelFinishPanel.Get(), false);
    TransformTools::SetActive(_confettiParticleSystem.Get(), false);
    TransformTools::SetActive(_completedText.Get(), false);
}

// With the default pause the screen comes 0.75 + 2 + 1 = 3.75 s after the finish. The success flag
// travels through the waits as a parameter, while the hub is fetched again after a wait, because a
// pointer taken earlier may no longer hold.
Engine::Routine FinishPanel::LevelEndRoutine(bool isSuccess) {
    const LevelBehaviour* finished = LevelManager::PlacedLevel(GetGameManager());
    Engine::Log::Info(Engine::Format("{0}{1}", kDelayLog, finished ? finished->LastPlayedAnimationDuration() : 0.0f), this);
    if (InGamePanel* hud = InGamePanel::Of(GetGameManager())) hud->SetSpecialLevelButton(false);
    co_await Engine::WaitForSeconds(kSettleSeconds);

    TransformTools::SetActive(_completedText.Get(), true);
    TransformTools::SetActive(_confettiParticleSystem.Get(), true);
    const GameManager* hub = GetGameManager();
    if (AudioManager* audio = hub ? hub->AudioManager.Get() : nullptr) audio->PlayLevelCompletedSFX();
    co_await Engine::WaitForSeconds(_intersDelayTime);

    hub = GetGameManager();
    if (EventManager* events = hub ? hub->EventManager.Get() : nullptr) events->ReadyForInters();
    // The counter is taken before the last wait, but the other facts are read after it, in
    // ReadLevelEnd.
    const int currentLevelId = Data::PlayerData::CurrentLevelId();
    co_await Engine::WaitForSeconds(kChoiceSeconds);

    Show(ChooseScreen(ReadLevelEnd(isSuccess, currentLevelId)));
}

// Whatever cannot be read keeps the default of LevelEnd: without the remote configuration hard
// levels count as off, and without the special-level store no chapter counts as uncompleted.
FinishPanel::LevelEnd FinishPanel::ReadLevelEnd(bool isSuccess, int currentLevelId) const {
    LevelEnd end;
    end.isSuccess = isSuccess;
    end.currentLevelId = currentLevelId;
    const GameManager* hub = GetGameManager();
    if (const RemoteConfigManager* remote = hub ? hub->RemoteConfigManager.Get() : nullptr)
        end.isHardLevelsActive = remote->IsHardLevelsActive;
    const LevelManager* levels = hub ? hub->LevelManager.Get() : nullptr;
    // A level that is gone reads as a main-series level.
    if (const LevelBehaviour* level = levels ? levels->CurrentLevel() : nullptr) {
        // Hard levels share the main series' level objects: the flow knows what it placed.
        end.isSpecialLevel = level->IsSpecialLevel() || levels->PlacedLevelType() == LevelType::SpecialLevel;
        // Either source is enough: the level's own kind or the type the flow placed it as.
        end.isHardLevel = level->IsBossLevel() || levels->PlacedLevelType() == LevelType::HardLevel;
        end.specialLevelIndexInChapter = levels->CurrentSpecialLevelIndexInChapter();
    }
    if (const SpecialLevelManager* store = hub ? hub->SpecialLevelManager.Get() : nullptr)
        end.isAnySpecialChapterUncompleted = store->IsAnySpecialLevelUncompleted();
    return end;
}

void FinishPanel::Show(Screen screen) {
    // The choice is recorded before the scene is checked, so ChosenScreen still reports the offer
    // or the chapter screen when the win panel stands in for it.
    _hasChosen = true;
    _chosen = screen;
    switch (screen) {
        case Screen::Win:
            ShowScreen(WinPanel, "win panel", this);
            break;
        case Screen::Lose:
            ShowScreen(LosePanel, "lose panel", this);
            break;
        case Screen::BossLevelOffer:
            if (BossLevelOfferPanel* offer = _bossLevelOfferPanel.Get()) {
                offer->gameObject()->SetActive(true);
                const GameManager* hub = GetGameManager();
                const RemoteConfigManager* remote = hub ? hub->RemoteConfigManager.Get() : nullptr;
                // Without a remote configuration the offer is filled as one without the rewarded
                // option.
                offer->PopulateView(remote && remote->HardLevelWithRewarded);
            } else {
                Engine::Log::Error("FinishPanel: there is no hard-level offer in the scene; the win panel shows", this);
                ShowScreen(WinPanel, "win panel", this);
            }
            break;
        case Screen::SpecialLevelFinish:
            if (SpecialLevelFinishPanel* chapterFinished = _specialLevelFinishPanel.Get()) {
                chapterFinished->gameObject()->SetActive(true);
                chapterFinished->PopulateView();
            } else {
                Engine::Log::Error("FinishPanel: there is no chapter-finished screen in the scene; the win panel shows", this);
                ShowScreen(WinPanel, "win panel", this);
            }
            break;
    }
}

}  // namespace PelliquinStudio::Scripts

/*
 * Runs a timed offer to continue beside a delayed restart. Init starts a routine that holds back
 * the restart button and a tween sequence that drives the number and the fill; when the sequence
 * completes, the continue button is hidden. A click on continue shows a rewarded video whose
 * callback asks the manager to continue, while a click on restart goes to the manager directly.
 * Dispose kills the sequence, so a countdown cut short does not reach its completion step.
 */
#include "game/Scripts/DecisionLevelSystem/Scripts/Panels/DecisionLevelsFailPanel.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/text/Format.h"
#include "engine/tween/DOTween.h"
#include "engine/tween/DOVirtual.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/UiTweens.h"
#include "game/Scripts/DecisionLevelSystem/Scripts/DecisionLevelsManager.h"
#include "game/Scripts/DecisionLevelSystem/Scripts/Level/DecisionsLevelBase.h"
#include "publisher/ads/AdCallback.h"
#include "publisher/ads/RewardedVideoAd.h"
#include "publisher/ads/Zelvar.h"

namespace PelliquinStudio::Scripts::DecisionLevelSystem::Scripts {

namespace {

void SetShown(Engine::Component* component, bool isShown) {
    if (component) component->gameObject()->SetActive(isShown);
}

// Rounds to the nearest whole number, so 9.6 shows as 10 and 9.4 as 9, and groups thousands: 1234
// gives 1,234.
std::string Count(float value) { return Engine::Format("{0:#,0}", static_cast<long long>(std::lround(value))); }

}  // namespace

void DecisionLevelsFailPanel::Init() {
    Engine::StartRoutine(this, ShowRestartLater());
    StartTimer();
    if (Engine::Button* button = rewardedButton.Get()) PerformHeartBeatEffect(button->transform(), 1.5f);
    ListenToLanguage();
}

Engine::Routine DecisionLevelsFailPanel::ShowRestartLater() {
    SetShown(restartButton.Get(), false);
    co_await Engine::WaitForSeconds(kRestartDelay);
    SetShown(restartButton.Get(), true);
}

void DecisionLevelsFailPanel::StartTimer() {
    _timerSequence.Kill();
    // A negative start value counts as 0, which keeps the tween durations below from going
    // negative.
    const float seconds = static_cast<float>(timerStartValue > 0 ? timerStartValue : 0);
    if (Engine::Text* text = timerText.Get()) text->text = Count(seconds);
    _timerSequence = Engine::DOTween::Sequence();
    if (Engine::Image* background = timerBackgroundImage.Get()) {
        background->transform()->SetLocalScale(Engine::Vector3{0.5f, 0.5f, 0.5f});
        // The pop comes first in the sequence, so the count starts 0.25 s later: a start value of
        // 10 ends after 10.25 s.
        _timerSequence.Append(Engine::DOScale(background->transform(), 1.0f, 0.25f).SetEase(Engine::Ease::OutBack));
    }
    const Engine::Ref<Engine::Text> text = timerText;
    // Going from seconds to 0 in that many seconds with a linear ease, the value drops by one each
    // second.
    _timerSequence.Append(Engine::DOVirtual::Float(seconds, 0, seconds, [text](float value) {
                              if (Engine::Text* t = text.Get()) t->text = Count(value);
                          }).SetEase(Engine::Ease::Linear));
    // Join runs the fill beside the count just appended, so both reach 0 together.
    if (Engine::Image* fill = timerFillImage.Get())
        _timerSequence.Join(Engine::DOFillAmount(fill, 0, seconds).SetEase(Engine::Ease::Linear));
    const Engine::Ref<DecisionLevelsFailPanel> self(this);
    _timerSequence.OnComplete([self] {
        DecisionLevelsFailPanel* panel = self.Get();
        if (!panel) return;
        // Time is up: only restart remains.
        SetShown(panel->timerBackgroundImage.Get(), false);
        SetShown(panel->rewardedButton.Get(), false);
    });
    _timerSequence.SetTarget(this);
}

void DecisionLevelsFailPanel::Dispose() {
    _timerSequence.Kill();
    // The fill tween runs from the current amount down to 0, so the image must be full again
    // before another countdown.
    if (Engine::Image* fill = timerFillImage.Get()) fill->fillAmount = 1;
}

void DecisionLevelsFailPanel::ToggleEvents(bool isToggled) {
    Engine::ListenToClicks(this, isToggled,
                           {{rewardedButton, &DecisionLevelsFailPanel::OnRewardedButtonClicked},
                            {restartButton, &DecisionLevelsFailPanel::OnRestartButtonClicked}});
}

void DecisionLevelsFailPanel::ChangeTextLanguage() {
    SetText(headerText, kHeaderKey);
    SetText(restartText, kRestartKey);
    // This key stays in use when there is no manager, level or current step.
    std::string continueKey = DecisionLevelStepsData::kContinueKey;
    const Scripts::DecisionLevelsManager* manager = Manager();
    const DecisionsLevelBase* level = manager ? manager->GetCurrentDecisionLevel() : nullptr;
    if (const DecisionLevelStepsData* current = level ? level->CurrentDecisionLevelsStepData() : nullptr) {
        // The level hands out its step as const, so the fail text is built on a copy.
        DecisionLevelStepsData step = *current;
        step.SetFailConditionString();
        continueKey = step.FailConditionString();
    }
    SetText(rewardedButtonText, continueKey);
}

void DecisionLevelsFailPanel::OnRewardedButtonClicked() {
    using OrvendellGames::ZelvarModule::AdCallback;
    using OrvendellGames::ZelvarModule::Zelvar;
    if (!Zelvar::Instance().Ready()) return;
    auto& rewarded = Zelvar::RewardedVideo();
    if (!rewarded.IsLoaded()) rewarded.Load();
    // The member DecisionLevelsManager hides the class of that name, hence the Scripts::
    // qualifier. The lambda captures this Ref, not the panel, and checks it when it runs.
    const Engine::Ref<Scripts::DecisionLevelsManager> manager = DecisionLevelsManager;
    rewarded.Show(AdCallback(this,
                             [manager] {
                                 Scripts::DecisionLevelsManager* m = manager.Get();
                                 if (!m) return;
                                 m->ContinueLevel();
                                 if (m->OnSendRewardedClickEvent.HasSubscribers())
                                     m->OnSendRewardedClickEvent.Raise(kPlacement);
                             }),
                  nullptr, std::string(kPlacement));
}

void DecisionLevelsFailPanel::OnRestartButtonClicked() {
    if (Scripts::DecisionLevelsManager* manager = Manager()) manager->RestartLevel();
}

}  // namespace PelliquinStudio::Scripts::DecisionLevelSystem::Scripts

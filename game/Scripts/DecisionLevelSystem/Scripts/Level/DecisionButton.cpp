/*
 * Drives one choice button through a step: Init loads the choice and grows the button in, OnClick
 * routes the press, and ApproveClick reports it to the level. A rewarded choice goes through an ad
 * first, and its callback approves the click. The visual methods then scale, fade and mark the
 * button. The click flags in _run decide whether a press counts, and Init resets them, so it must
 * run for each new step.
 */
#include "game/Scripts/DecisionLevelSystem/Scripts/Level/DecisionButton.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/UiTweens.h"
#include "game/Scripts/DecisionLevelSystem/Scripts/Data/DecisionButtonsAssetData.h"
#include "game/Scripts/DecisionLevelSystem/Scripts/Data/DecisionLevelsContainerData.h"
#include "game/Scripts/DecisionLevelSystem/Scripts/DecisionLevelsManager.h"
#include "game/Scripts/DecisionLevelSystem/Scripts/Level/DecisionsLevelBase.h"
#include "game/Scripts/Managers/AdvertisementManager.h"
#include "game/Scripts/Managers/GameManager.h"
#include "publisher/ads/AdCallback.h"

namespace PelliquinStudio::Scripts::DecisionLevelSystem::Scripts {

namespace {

void SetShown(Engine::Component* component, bool shown) {
    if (Engine::GameObject* go = component ? component->gameObject() : nullptr) go->SetActive(shown);
}

Engine::Vector3 Grown(const Engine::Transform* t, float by) { return t->localScale() + Engine::Vector3{by, by, by}; }

}  // namespace

// Every check comes before the first change, so on false the button keeps its earlier state and
// visibility.
bool DecisionButton::Init(DecisionsLevelBase* levelBase, int i) {
    const DecisionLevelStepsData* step = levelBase ? levelBase->CurrentDecisionLevelsStepData() : nullptr;
    if (!step || i < 0 || i >= static_cast<int>(step->decisionData.size())) {
        Engine::Log::Warning("DecisionButton: the step has no choice " + std::to_string(i), this);
        return false;
    }
    const DecisionData& choice = step->decisionData[static_cast<size_t>(i)];
    if (gameObject()) gameObject()->SetActive(true);
    _run->levelBase = levelBase;
    // This is the choice's skin index, not its position: choice 1 with SkinIndex 4 makes
    // ButtonIndex return 4.
    _run->buttonIndex = choice.SkinIndex;
    if (Engine::Image* icon = iconImage.Get()) {
        icon->sprite = choice.buttonSprite;
        // Sized only when there is a picture, since the native size comes from the sprite.
        if (icon->sprite) icon->SetNativeSize();
    }
    _run->isClicked = false;
    resultType = choice.resultType;
    // One listener however often the button is set up.
    if (Engine::Button* b = button.Get(); b && !_run->listening) {
        b->onClick.Add(this, &DecisionButton::OnClick);
        _run->listening = true;
    }
    ActivateCheckImage(false);
    ScaleUp();
    const bool rewarded = resultType == DecisionResultType::Rewarded;
    ShowRewarded(rewarded);
    if (rewarded) StartShine();
    // A watched ad counts for one step only, so a rewarded choice at the next step asks again.
    _run->isClickedRewardedOnThisStep = false;
    return true;
}

// Hiding also stops the turning, but showing does not start it; Init calls StartShine for that.
void DecisionButton::ShowRewarded(bool shown) {
    SetShown(rewardedImage.Get(), shown);
    SetShown(shineImage.Get(), shown);
    SetShown(rewardedSelectedBackground.Get(), shown);
    if (!shown) _run->shineRotation.Kill();
}

void DecisionButton::StartShine() {
    // A button set up at several steps keeps one shine turning, not one more each time.
    _run->shineRotation.Kill();
    Engine::Image* shine = shineImage.Get();
    if (!shine) return;
    // Each loop adds another 180 degrees in 2.5 seconds, so a full turn takes 5 seconds. The loop
    // count of -1 never ends, so the tween runs until it is killed.
    _run->shineRotation = Engine::DOLocalRotate(shine->transform(), {0, 0, 180}, kShineTurnDuration,
                                                Engine::RotateMode::FastBeyond360)
                              .SetRelative()
                              .SetEase(Engine::Ease::Linear)
                              .SetLoops(-1, Engine::LoopType::Incremental);
}

void DecisionButton::ScaleUp() {
    Engine::Transform* t = transform();
    // Stops a scale tween still running from the previous step, which would otherwise compete with
    // this one for the scale.
    Engine::DOKill(t);
    t->SetLocalScale({0, 0, 0});
    ControlCanvasGroup(true);
    // The tween can outlive the button, so the callback holds a reference it can test instead of a
    // bare this.
    Engine::Ref<DecisionButton> self(this);
    Engine::DOScale(t, 1.0f, kScaleUpDuration).SetEase(Engine::Ease::OutBack).OnComplete([self] {
        if (DecisionButton* b = self.Get()) {
            b->ControlCanvasGroup(true);
            if (Engine::CanvasGroup* group = b->canvasGroup.Get()) group->alpha = 1;
        }
    });
    if (Engine::CanvasGroup* group = canvasGroup.Get()) group->alpha = 1;
}

// Input is switched off before the shrinking starts, so a button on its way out takes no press. A
// duration of zero or less hides it at once without a tween.
void DecisionButton::ScaleDown(float duration) {
    ControlCanvasGroup(false);
    Engine::Transform* t = transform();
    Engine::DOKill(t);
    if (duration <= 0) {
        t->SetLocalScale({0, 0, 0});
        return;
    }
    Engine::DOScale(t, 0.0f, duration).SetEase(Engine::Ease::InBack);
}

// Switching on also restores full opacity, which undoes the fade from TryUpdateVisual. Switching
// off leaves the opacity alone.
void DecisionButton::ControlCanvasGroup(bool isActive) {
    Engine::CanvasGroup* group = canvasGroup.Get();
    if (!group) return;
    group->interactable = isActive;
    if (isActive) group->alpha = 1;
}

void DecisionButton::ActivateCheckImage(bool isActive) {
    SetShown(checkImage.Get(), isActive);
    SetShown(checkBackgroundImage.Get(), isActive);
}

// The change is added to the current scale, so from 1 the selected button grows to 1.15 and the
// others shrink to 0.85 while fading to 0.4. Calling it twice adds up.
void DecisionButton::TryUpdateVisual(bool isSelectedButton) {
    Engine::Transform* t = transform();
    if (isSelectedButton) {
        Engine::DOScale(t, Grown(t, kSelectedGrowth), kVisualDuration).SetEase(Engine::Ease::OutBack);
        return;
    }
    Engine::DOScale(t, Grown(t, -kSelectedGrowth), kVisualDuration).SetEase(Engine::Ease::Linear);
    if (Engine::CanvasGroup* group = canvasGroup.Get()) Engine::DOFade(group, kFadedAlpha, kVisualDuration);
}

void DecisionButton::SetCheckMark(const DecisionLevelsContainerData* container) {
    const DecisionButtonsAssetData* pictures = container ? container->DecisionButtonsAssetData() : nullptr;
    if (pictures) {
        // A rewarded choice gets the right mark too; only False gets the wrong one.
        const bool right = resultType != DecisionResultType::False;
        if (Engine::Image* mark = checkImage.Get())
            mark->sprite = right ? pictures->CorrectMarkVisual() : pictures->WrongMarkVisual();
        if (Engine::Image* background = checkBackgroundImage.Get())
            background->sprite = right ? pictures->CorrectMarkBackgroundVisual() : pictures->WrongMarkBackgroundVisual();
    } else {
        Engine::Log::Warning("DecisionButton: no check-mark pictures", this);
    }
    // Shown even without pictures, with whatever sprites the images already have.
    ActivateCheckImage(true);
    Engine::Transform* t = transform();
    // Two yoyo loops go out and back: from 1 to 1.1 and back to 1, half a second in all.
    Engine::DOScale(t, Grown(t, kMarkPulse), kMarkPulseDuration)
        .SetEase(Engine::Ease::Linear)
        .SetLoops(2, Engine::LoopType::Yoyo);
}

void DecisionButton::OnClick() {
    DecisionsLevelBase* level = _run->levelBase.Get();
    if (!level) return;
    // A plain choice counts at once, and so does a rewarded one whose ad was already watched at
    // this step.
    if (resultType != DecisionResultType::Rewarded || _run->isClickedRewardedOnThisStep) {
        ApproveClick();
        return;
    }
    PelliquinStudio::Scripts::GameManager* hub = PelliquinStudio::Scripts::GameManager::Instance();
    PelliquinStudio::Scripts::AdvertisementManager* ads = hub ? hub->Advertisements.Get() : nullptr;
    if (!ads) {
        Engine::Log::Warning("DecisionButton: no ads manager for the rewarded choice", this);
        // The click is dropped without setting isClicked, so the button can be pressed again.
        return;
    }
    // The ad ends later, when the button or its level may be gone, so the callback looks both up
    // again.
    Engine::Ref<DecisionButton> self(this);
    ads->ShowRewarded(
        this,
        [self] {
            DecisionButton* b = self.Get();
            if (!b) return;
            // Set before the approval, so the level's listeners already see the reward as earned.
            b->_run->isClickedRewardedOnThisStep = true;
            b->ApproveClick();
            b->ShowRewarded(false);
            if (DecisionsLevelBase* l = b->_run->levelBase.Get())
                if (DecisionLevelsManager* manager = l->DecisionLevelsManager())
                    manager->OnSendRewardedClickEvent.Raise(kRewardedTag);
        },
        kRewardedTag);
}

void DecisionButton::ApproveClick() {
    if (_run->isClicked) return;
    DecisionsLevelBase* level = _run->levelBase.Get();
    if (!level) return;
    // Set before the signal is raised, so a second press, even one caused by a listener, is
    // ignored. Init or the setters clear it again.
    _run->isClicked = true;
    level->OnDecisionButtonClicked.Raise(resultType, this);
}

void DecisionButton::OnDestroy() {
    if (Engine::Button* b = button.Get()) b->onClick.Remove(this, &DecisionButton::OnClick);
    _run->listening = false;
    _run->isClickedRewardedOnThisStep = false;
    // The shine loops without end, so it has to be stopped here or it would go on turning for a
    // destroyed button.
    _run->shineRotation.Kill();
}

}  // namespace PelliquinStudio::Scripts::DecisionLevelSystem::Scripts

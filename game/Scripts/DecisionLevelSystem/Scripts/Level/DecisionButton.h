#pragma once
// One choice button of a decision level: it shows the current step's choice i (its icon, and for
// a rewarded choice a video badge, a turning shine and its own background), asks for the video
// before a rewarded choice counts, hands each approved choice to the level once, and shows the
// right or wrong mark afterwards. Main thread.
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/media/RuntimeState.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "game/Scripts/DecisionLevelSystem/Scripts/Data/DecisionLevelStepsData.h"

namespace PelliquinStudio::Scripts::DecisionLevelSystem::Scripts {

class DecisionsLevelBase;
class DecisionLevelsContainerData;

class DecisionButton : public Engine::Component {
    PQ_COMPONENT(DecisionButton)
public:
    static constexpr const char* kRewardedTag = "AnimalLevelSkinRewardedClick";
    static constexpr float kShineTurnDuration = 2.5f;
    static constexpr float kScaleUpDuration = 0.25f;
    static constexpr float kSelectedGrowth = 0.15f;
    static constexpr float kVisualDuration = 0.3f;
    static constexpr float kFadedAlpha = 0.4f;
    static constexpr float kMarkPulse = 0.1f;
    static constexpr float kMarkPulseDuration = 0.25f;

    Engine::Ref<Engine::CanvasGroup> canvasGroup;
    Engine::Ref<Engine::Button> button;
    Engine::Ref<Engine::Image> iconImage;
    Engine::Ref<Engine::Image> checkImage;
    Engine::Ref<Engine::Image> checkBackgroundImage;
    Engine::Ref<Engine::Image> shineImage;
    Engine::Ref<Engine::Image> rewardedImage;
    Engine::Ref<Engine::Image> rewardedSelectedBackground;
    DecisionResultType resultType = DecisionResultType::True;

    Engine::Button* Button() const { return button.Get(); }
    Engine::Image* IconImage() const { return iconImage.Get(); }
    Engine::Image* CheckImage() const { return checkImage.Get(); }
    Engine::Image* CheckBackgroundImage() const { return checkBackgroundImage.Get(); }
    DecisionResultType ResultType() const { return resultType; }
    int ButtonIndex() const { return _run->buttonIndex; }
    bool IsClicked() const { return _run->isClicked; }
    bool IsClickedRewardedOnThisStep() const { return _run->isClickedRewardedOnThisStep; }
    // The shine's turning tween; empty when the choice is not rewarded.
    const Engine::Tween& ShineRotation() const { return _run->shineRotation; }

    // Shows choice i of the level's current step. False (the button stays hidden) when the step
    // has no choice i.
    bool Init(DecisionsLevelBase* levelBase, int i);
    void SetCheckMark(const DecisionLevelsContainerData* container);
    void TryUpdateVisual(bool isSelectedButton);
    void ScaleUp();
    void ScaleDown(float duration);
    void ControlCanvasGroup(bool isActive);
    void ActivateCheckImage(bool isActive);
    void SetIsClicked(bool isClicked) { _run->isClicked = isClicked; }
    void SetButtonsAsClicked(bool isClicked) { _run->isClicked = isClicked; }
    // The click, as the button's listener runs it.
    void OnClick();

    void Reflect(Engine::Visitor& v) override {
        v.Field("canvasGroup", canvasGroup);
        v.Field("button", button);
        v.Field("iconImage", iconImage);
        v.Field("checkImage", checkImage);
        v.Field("checkBackgroundImage", checkBackgroundImage);
        v.Field("shineImage", shineImage);
        v.Field("rewardedImage", rewardedImage);
        v.Field("rewardedSelectedBackground", rewardedSelectedBackground);
        v.Field("resultType", resultType);
    }

protected:
    void OnDestroy() override;

private:
    void ApproveClick();
    void ShowRewarded(bool shown);
    void StartShine();

    struct Run {
        int buttonIndex = 0;
        Engine::Ref<DecisionsLevelBase> levelBase;
        bool isClicked = false;
        bool isClickedRewardedOnThisStep = false;
        bool listening = false;
        Engine::Tween shineRotation;
    };
    Engine::RuntimeState<Run> _run;
};

}  // namespace PelliquinStudio::Scripts::DecisionLevelSystem::Scripts

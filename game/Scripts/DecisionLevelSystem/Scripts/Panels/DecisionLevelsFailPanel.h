#pragma once
// The panel after a wrong choice past the first step: a counted-down continue that, after a
// rewarded video, gives the step a second chance, and a restart shown after a moment. Main thread.
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/tween/Sequence.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/Scripts/DecisionLevelSystem/Scripts/Panels/DecisionLevelsPanelBase.h"

namespace PelliquinStudio::Scripts::DecisionLevelSystem::Scripts {

class DecisionLevelsFailPanel : public DecisionLevelsPanelBase {
    PQ_COMPONENT(DecisionLevelsFailPanel)
public:
    static constexpr const char* kHeaderKey = "DM_CONTINUE";
    static constexpr const char* kRestartKey = "RESTART";
    static constexpr const char* kPlacement = "AnimalLevelRewardedContinueClick";
    // Restart shows this long after the panel.
    static constexpr float kRestartDelay = 3;

    Engine::Ref<Engine::Text> headerText;
    Engine::Ref<Engine::Text> rewardedButtonText;
    Engine::Ref<Engine::Text> restartText;
    Engine::Ref<Engine::Text> timerText;
    Engine::Ref<Engine::Button> rewardedButton;
    Engine::Ref<Engine::Button> restartButton;
    Engine::Ref<Engine::Image> timerFillImage;
    Engine::Ref<Engine::Image> timerBackgroundImage;
    int timerStartValue = 10;

    void Init() override;
    void Dispose() override;
    void ToggleEvents(bool isToggled) override;
    void ChangeTextLanguage() override;
    void OnRewardedButtonClicked();
    void OnRestartButtonClicked();

    void Reflect(Engine::Visitor& v) override {
        v.Field("headerText", headerText);
        v.Field("rewardedButtonText", rewardedButtonText);
        v.Field("restartText", restartText);
        v.Field("timerText", timerText);
        v.Field("rewardedButton", rewardedButton);
        v.Field("restartButton", restartButton);
        v.Field("timerFillImage", timerFillImage);
        v.Field("timerBackgroundImage", timerBackgroundImage);
        v.Field("timerStartValue", timerStartValue);
    }

private:
    Engine::Routine ShowRestartLater();
    void StartTimer();

    Engine::Sequence _timerSequence;
};

}  // namespace PelliquinStudio::Scripts::DecisionLevelSystem::Scripts

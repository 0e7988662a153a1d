#pragma once
// The panel after a decision level's last step: next leaves the mode and resumes the main level
// the offer interrupted. Main thread.
#include "engine/core/Object.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/Scripts/DecisionLevelSystem/Scripts/Panels/DecisionLevelsPanelBase.h"

namespace PelliquinStudio::Scripts::DecisionLevelSystem::Scripts {

class DecisionLevelsWinPanel : public DecisionLevelsPanelBase {
    PQ_COMPONENT(DecisionLevelsWinPanel)
public:
    static constexpr const char* kHeaderKey = "DM_COMPLETE";
    static constexpr const char* kNextKey = "SUBS_PAGE_NEXT";

    Engine::Ref<Engine::Text> headerText;
    Engine::Ref<Engine::Text> nextButtonText;
    Engine::Ref<Engine::Button> nextButton;

    void Init() override;
    void Dispose() override {}
    void ToggleEvents(bool isToggled) override;
    void ChangeTextLanguage() override;
    void OnNextButtonClicked();

    void Reflect(Engine::Visitor& v) override {
        v.Field("headerText", headerText);
        v.Field("nextButtonText", nextButtonText);
        v.Field("nextButton", nextButton);
    }

private:
    bool _isPressed = false;  // next leaves the mode once
};

}  // namespace PelliquinStudio::Scripts::DecisionLevelSystem::Scripts

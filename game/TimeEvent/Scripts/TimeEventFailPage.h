/*
 * Declares a page with two choices and a progress bar on top of the base page's texts and closing.
 */
#pragma once
// The time ran out: give up, or one more hour after a rewarded video; with the progress reached.
#include <string>

#include "game/TimeEvent/Scripts/TimeEventPage.h"

namespace PelliquinStudio::Scripts {

class TimeEventFailPage : public TimeEventPage {
    PQ_COMPONENT(TimeEventFailPage)
public:
    // Handed to the controller's AddExtraTime. The grant starts a fresh countdown of this length,
    // so 1.0 means 60 minutes from the grant, not 60 minutes past the old end.
    static constexpr float kExtraTimeHours = 1.0f;

    Engine::Ref<CustomButton> _continueButton;
    Engine::Ref<CustomButton> _addExtraTimeButton;
    // SetProgressBar checks the image and the text separately, so either may be left unset.
    Engine::Ref<Engine::Image> _fillImage;
    Engine::Ref<Engine::Text> _progressText;
    Engine::Ref<Engine::Text> _continueButtonText;
    Engine::Ref<Engine::Text> _addExtraTimeButtonText;
    // An empty key leaves its caption as the template has it.
    std::string _continueButtonKey;
    std::string _addExtraTimeButtonKey;

    void Initialize(Scripts::TimeLevelEventController* controller) override;
    void LocalizeTexts() override;

    void Reflect(Engine::Visitor& v) override {
        TimeEventPage::Reflect(v);
        v.Field("_continueButton", _continueButton);
        v.Field("_addExtraTimeButton", _addExtraTimeButton);
        v.Field("_fillImage", _fillImage);
        v.Field("_progressText", _progressText);
        v.Field("_continueButtonText", _continueButtonText);
        v.Field("_addExtraTimeButtonText", _addExtraTimeButtonText);
        v.Field("_continueButtonKey", _continueButtonKey);
        v.Field("_addExtraTimeButtonKey", _addExtraTimeButtonKey);
    }
};

}  // namespace PelliquinStudio::Scripts

/*
 * Declares a page with a progress bar and a single button, and leaves the event's state untouched.
 */
#pragma once
// What the running event asks and how far it is; one button closes it.
#include <string>

#include "game/TimeEvent/Scripts/TimeEventPage.h"

namespace PelliquinStudio::Scripts {

class TimeEventInfoPanel : public TimeEventPage {
    PQ_COMPONENT(TimeEventInfoPanel)
public:
    Engine::Ref<CustomButton> _continueButton;
    // Both are written once in Initialize and do not follow later changes of the count.
    Engine::Ref<Engine::Image> _fillImage;
    Engine::Ref<Engine::Text> _progressText;
    Engine::Ref<Engine::Text> _continueButtonText;
    std::string _continueButtonKey;

    void Initialize(Scripts::TimeLevelEventController* controller) override;
    void LocalizeTexts() override;

    void Reflect(Engine::Visitor& v) override {
        // The base fields are visited too, so the header and subtext keys stay reflected.
        TimeEventPage::Reflect(v);
        v.Field("_continueButton", _continueButton);
        v.Field("_fillImage", _fillImage);
        v.Field("_progressText", _progressText);
        v.Field("_continueButtonText", _continueButtonText);
        v.Field("_continueButtonKey", _continueButtonKey);
    }
};

}  // namespace PelliquinStudio::Scripts

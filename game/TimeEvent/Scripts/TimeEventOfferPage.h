/*
 * Declares a page with two answers, each a button with a caption and a key, on top of the base
 * page's header and subtext.
 */
#pragma once
// The offer: start the event, or turn it down.
#include <string>

#include "game/TimeEvent/Scripts/TimeEventPage.h"

namespace PelliquinStudio::Scripts {

class TimeEventOfferPage : public TimeEventPage {
    PQ_COMPONENT(TimeEventOfferPage)
public:
    // Pressing either button also closes the page, through the handler that BindButton installs.
    Engine::Ref<CustomButton> _startButton;
    Engine::Ref<CustomButton> _noThanksButton;
    Engine::Ref<Engine::Text> _startButtonText;
    Engine::Ref<Engine::Text> _noThanksButtonText;
    // A caption whose key is empty is skipped by Localize and keeps its template text.
    std::string _startTextKey;
    std::string _noThanksTextKey;

    void Initialize(Scripts::TimeLevelEventController* controller) override;
    void LocalizeTexts() override;

    void Reflect(Engine::Visitor& v) override {
        TimeEventPage::Reflect(v);
        v.Field("_startButton", _startButton);
        v.Field("_noThanksButton", _noThanksButton);
        v.Field("_startButtonText", _startButtonText);
        v.Field("_noThanksButtonText", _noThanksButtonText);
        v.Field("_startTextKey", _startTextKey);
        v.Field("_noThanksTextKey", _noThanksTextKey);
    }
};

}  // namespace PelliquinStudio::Scripts

/*
 * Declares a page that adds two reward buttons and their captions to the base page, which supplies
 * the header, the input lock and the closing.
 */
#pragma once
// The reached target: take 3 hints, or 6 after a rewarded video.
#include <string>

#include "game/TimeEvent/Scripts/TimeEventPage.h"

namespace PelliquinStudio::Scripts {

class TimeEventCompletePage : public TimeEventPage {
    PQ_COMPONENT(TimeEventCompletePage)
public:
    // BindButton logs a button that is not set and skips it, so the other one still works.
    Engine::Ref<CustomButton> _getRewardButton;
    Engine::Ref<CustomButton> _getRewardWithAdButton;
    Engine::Ref<Engine::Text> _getButtonText;
    Engine::Ref<Engine::Text> _doubleItText;
    std::string _getButtonTextKey;
    std::string _doubleItKey;

    void Initialize(Scripts::TimeLevelEventController* controller) override;
    void LocalizeTexts() override;

    void Reflect(Engine::Visitor& v) override {
        // Without the base visit the header, the subtext and their keys would drop out of the
        // reflected fields.
        TimeEventPage::Reflect(v);
        v.Field("_getRewardButton", _getRewardButton);
        v.Field("_getRewardWithAdButton", _getRewardWithAdButton);
        v.Field("_getButtonText", _getButtonText);
        v.Field("_doubleItText", _doubleItText);
        v.Field("_getButtonTextKey", _getButtonTextKey);
        v.Field("_doubleItKey", _doubleItKey);
    }
};

}  // namespace PelliquinStudio::Scripts

/*
 * Lets the player reset the event or ask for extra time, and draws the progress bar once, as the
 * page opens.
 */
#include "game/TimeEvent/Scripts/TimeEventFailPage.h"

#include "game/TimeEvent/Scripts/TimeLevelEventController.h"

namespace PelliquinStudio::Scripts {

void TimeEventFailPage::Initialize(Scripts::TimeLevelEventController* controller) {
    TimeEventPage::Initialize(controller);
    BindButton(_continueButton, [](Scripts::TimeLevelEventController& event) { event.ResetEventData(); });
    BindButton(_addExtraTimeButton, [](Scripts::TimeLevelEventController& event) { event.AddExtraTime(kExtraTimeHours); });
    // GetEventData needs a live controller; without one the bar keeps the look of its template.
    if (controller) SetProgressBar(_fillImage.Get(), _progressText.Get(), controller->GetEventData());
}

void TimeEventFailPage::LocalizeTexts() {
    TimeEventPage::LocalizeTexts();
    Localize(_continueButtonText, _continueButtonKey);
    Localize(_addExtraTimeButtonText, _addExtraTimeButtonKey);
}

}  // namespace PelliquinStudio::Scripts

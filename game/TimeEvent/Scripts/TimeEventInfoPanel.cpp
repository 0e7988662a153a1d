/*
 * Shows the progress as it stood when the page opened, beside a button that only closes.
 */
#include "game/TimeEvent/Scripts/TimeEventInfoPanel.h"

#include "game/TimeEvent/Scripts/TimeLevelEventController.h"

namespace PelliquinStudio::Scripts {

void TimeEventInfoPanel::Initialize(Scripts::TimeLevelEventController* controller) {
    TimeEventPage::Initialize(controller);
    // With no action, the press handler skips the controller and goes straight to DestroyPage.
    BindButton(_continueButton, nullptr);
    if (controller) SetProgressBar(_fillImage.Get(), _progressText.Get(), controller->GetEventData());
}

void TimeEventInfoPanel::LocalizeTexts() {
    TimeEventPage::LocalizeTexts();
    Localize(_continueButtonText, _continueButtonKey);
}

}  // namespace PelliquinStudio::Scripts

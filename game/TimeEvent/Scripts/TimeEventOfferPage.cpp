/*
 * Binds one button to starting the event and the other to announcing the refusal.
 */
#include "game/TimeEvent/Scripts/TimeEventOfferPage.h"

#include "game/TimeEvent/Scripts/TimeLevelEventController.h"

namespace PelliquinStudio::Scripts {

void TimeEventOfferPage::Initialize(Scripts::TimeLevelEventController* controller) {
    TimeEventPage::Initialize(controller);
    BindButton(_startButton, [](Scripts::TimeLevelEventController& event) { event.RequestEvent(); });
    // Refusing raises a notification and changes no event state: nothing is stored and the active
    // flag stays as it was.
    BindButton(_noThanksButton, [](Scripts::TimeLevelEventController& event) { event.EventOfferRejectedNotif(); });
}

void TimeEventOfferPage::LocalizeTexts() {
    TimeEventPage::LocalizeTexts();
    Localize(_startButtonText, _startTextKey);
    Localize(_noThanksButtonText, _noThanksTextKey);
}

}  // namespace PelliquinStudio::Scripts

/*
 * Binds both reward buttons to the controller's GetReward; the flag alone tells the plain reward
 * from the one with a video.
 */
#include "game/TimeEvent/Scripts/TimeEventCompletePage.h"

#include "game/TimeEvent/Scripts/TimeLevelEventController.h"

namespace PelliquinStudio::Scripts {

void TimeEventCompletePage::Initialize(Scripts::TimeLevelEventController* controller) {
    // The base call stores the controller that the button actions look up when pressed.
    TimeEventPage::Initialize(controller);
    BindButton(_getRewardButton, [](Scripts::TimeLevelEventController& event) { event.GetReward(false); });
    BindButton(_getRewardWithAdButton, [](Scripts::TimeLevelEventController& event) { event.GetReward(true); });
}

void TimeEventCompletePage::LocalizeTexts() {
    TimeEventPage::LocalizeTexts();
    Localize(_getButtonText, _getButtonTextKey);
    Localize(_doubleItText, _doubleItKey);
}

}  // namespace PelliquinStudio::Scripts

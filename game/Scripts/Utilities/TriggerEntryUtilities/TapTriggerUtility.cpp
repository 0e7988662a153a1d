/*
 * A direct call or a bound message ends in OnTap, which informs the listeners first and then runs
 * the subclass's Accepted hook.
 */
#include "game/Scripts/Utilities/TriggerEntryUtilities/TapTriggerUtility.h"

#include "game/Scripts/Behaviours/CustomButton.h"
#include "game/Scripts/Controllers/InputController.h"

namespace PelliquinStudio::Scripts::Utilities::TriggerEntryUtilities {

void TapTriggerBase::OnTap() {
    if (InputController::IsInputDeactivated()) return;
    OnTapHappened.Raise();
    Accepted();
}

void TapTriggerBase::SetInteractable(Engine::Button* button, bool interactable) {
    if (!button) return;
    button->interactable = interactable;
    // A CustomButton has an enabled state of its own, which is kept in step with the flag.
    if (auto* custom = dynamic_cast<CustomButton*>(button)) custom->SetEnabled(interactable);
}

bool TapTriggerBase::ReceiveMessage(std::string_view method) {
    if (method != kOnTap) return false;
    OnTap();
    return true;
}

}  // namespace PelliquinStudio::Scripts::Utilities::TriggerEntryUtilities

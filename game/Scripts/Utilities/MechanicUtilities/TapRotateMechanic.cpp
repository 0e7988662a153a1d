/*
 * Counts taps and turns an object once for each, checking for success when the turn ends. Input is
 * locked from the tap until the tween's completion callback, which then calls the check.
 */
#include "game/Scripts/Utilities/MechanicUtilities/TapRotateMechanic.h"

#include "engine/core/Log.h"
#include "engine/tween/TransformTweens.h"
#include "game/Scripts/Controllers/InputController.h"

namespace PelliquinStudio::Scripts::Utilities::MechanicUtilities {

void TapRotateMechanic::Initialize(Utilities::MechanicWrapper* wrapper) {
    BaseMechanic::Initialize(wrapper);
    if (auto* trigger = _tapRotateTriggerUtility.Get()) trigger->OnTapHappened.Add(this, &TapRotateMechanic::RotateObject);
}

void TapRotateMechanic::RotateObject() {
    // The count rises before the object is looked up, so taps with nothing to turn still lead to
    // success.
    ++_currentRotateCount;
    InputController::IsInputDeactivated(true);
    Engine::GameObject* turning = _objectToReturn.Get();
    if (!turning) {
        Engine::Log::Error("TapRotateMechanic: there is no object to turn", this);
        InputController::IsInputDeactivated(false);
        CheckRotationIsCorrect();
        return;
    }
    Engine::Transform* t = turning->transform();
    // The tween may outlive this mechanic, so its callback holds a checked reference and unlocks
    // input before looking at it.
    const Engine::Ref<TapRotateMechanic> self(this);
    Engine::DORotate(t, t->eulerAngles() + _rotationVector, kTurnSeconds, Engine::RotateMode::Fast).OnComplete([self] {
        InputController::IsInputDeactivated(false);
        if (TapRotateMechanic* mechanic = self.Get()) mechanic->CheckRotationIsCorrect();
    });
}

void TapRotateMechanic::CheckRotationIsCorrect() {
    // With a desired count of 3, turns one and two return here and the third succeeds.
    if (_currentRotateCount < _desiredRotateCount) return;
    MechanicSuccess();
    if (auto* trigger = _tapRotateTriggerUtility.Get())
        TriggerEntryUtilities::TapTriggerBase::SetInteractable(trigger->TapButton(), false);
}

void TapRotateMechanic::OnDestroy() {
    if (auto* trigger = _tapRotateTriggerUtility.Get()) trigger->OnTapHappened.Remove(this, &TapRotateMechanic::RotateObject);
}

}  // namespace PelliquinStudio::Scripts::Utilities::MechanicUtilities

/*
 * Turns an accepted tap on the trigger into success for this spot and its twin, with one sound for
 * the pair.
 */
#include "game/Scripts/Utilities/MechanicUtilities/FindDifferenceMechanic.h"

#include "engine/core/Log.h"
#include "game/Scripts/Managers/AudioManager.h"
#include "game/Scripts/Utilities/MechanicUtilities/TapMechanic.h"

namespace PelliquinStudio::Scripts::Utilities::MechanicUtilities {

void FindDifferenceMechanic::Initialize(Utilities::MechanicWrapper* wrapper) {
    BaseMechanic::Initialize(wrapper);
    _mechanicSoundType = MechanicSoundType::FindDifference;
    if (auto* trigger = _findDifferencesTriggerUtility.Get())
        trigger->OnTapHappened.Add(this, &FindDifferenceMechanic::TapHappened);
}

void FindDifferenceMechanic::TapHappened() {
    if (AudioManager* audio = AudioManager::Current()) audio->PlayMechanicSound(_mechanicSoundType, false, false);
    MechanicSuccess();
    // Calls the twin's MechanicSuccess and not its TapHappened: the sound plays once, and two
    // spots that name each other as twins do not call back and forth without end.
    if (FindDifferenceMechanic* twin = _twinMechanic.Get()) twin->MechanicSuccess();
    Engine::Log::Info(TapMechanic::kCompleted, this);
}

// The trigger may outlive the mechanic, so the handler must not stay in its event.
void FindDifferenceMechanic::OnDestroy() {
    if (auto* trigger = _findDifferencesTriggerUtility.Get())
        trigger->OnTapHappened.Remove(this, &FindDifferenceMechanic::TapHappened);
}

}  // namespace PelliquinStudio::Scripts::Utilities::MechanicUtilities

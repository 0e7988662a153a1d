/*
 * Turns a tap on the linked trigger into a sound and a success report. Initialize subscribes
 * TapHappened to the trigger's event, and OnDestroy removes that same pair.
 */
#include "game/Scripts/Utilities/MechanicUtilities/TapMechanic.h"

#include "engine/core/Log.h"
#include "game/Scripts/Managers/AudioManager.h"

namespace PelliquinStudio::Scripts::Utilities::MechanicUtilities {

void TapMechanic::Initialize(Utilities::MechanicWrapper* wrapper) {
    if (auto* trigger = _tapTriggerUtility.Get()) trigger->OnTapHappened.Add(this, &TapMechanic::TapHappened);
    _mechanicSoundType = MechanicSoundType::Tap;
    BaseMechanic::Initialize(wrapper);
}

void TapMechanic::TapHappened() {
    // Without a current audio manager the sound is skipped, but success is still reported.
    if (AudioManager* audio = AudioManager::Current()) audio->PlayMechanicSound(_mechanicSoundType, false, false);
    MechanicSuccess();
    Engine::Log::Info(kCompleted, this);
}

void TapMechanic::OnDestroy() {
    if (auto* trigger = _tapTriggerUtility.Get()) trigger->OnTapHappened.Remove(this, &TapMechanic::TapHappened);
}

}  // namespace PelliquinStudio::Scripts::Utilities::MechanicUtilities

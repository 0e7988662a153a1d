/*
 * Plays the skeleton animations tied to a mechanic when the mechanic wrapper reports a completed
 * check, with their sound, input lock and return to idle. Initialize subscribes PlayAnimation,
 * which passes each entry naming that mechanic to PlayEntry. The timed parts run as routines on
 * this component: InputWait gives input back and BackToIdle changes to the idle animation. They
 * share _run, which holds the wrapper, the current duration and the handles of the running idle
 * return and of one input wait.
 */
#include "game/Scripts/Utilities/AnimationWrapper.h"

#include "game/Scripts/Behaviours/LevelBehaviour.h"
#include "game/Scripts/Controllers/InputController.h"
#include "game/Scripts/Managers/AudioManager.h"
#include "game/Scripts/Managers/GameManager.h"
#include "game/Scripts/Utilities/MechanicWrapper.h"
#include "game/Tools/SkeletonTools.h"
#include "publisher/framework/ResetRegistry.h"

namespace PelliquinStudio::Scripts::Utilities {

using Tools::SkeletonTools;

Engine::Event<>& AnimationWrapper::OnFakeMechanicLoop() {
    static Engine::Event<> event;
    // A function-level static is initialized once, so the event gets a single reset entry however
    // often it is fetched. The comma expression is there to turn the Add call into a value.
    static const bool registered = (OrvendellGames::Tinkwell::ResetRegistry::Add([] { AnimationWrapper::ResetForTests(); }), true);
    (void)registered;
    return event;
}

Utilities::MechanicWrapper* AnimationWrapper::MechanicWrapper() const { return _run->mechanicWrapper.Get(); }

void AnimationWrapper::ResetForTests() { OnFakeMechanicLoop().Clear(); }

void AnimationWrapper::Initialize(Utilities::MechanicWrapper* mechanicWrapper) {
    _run->mechanicWrapper = Engine::Ref<Utilities::MechanicWrapper>(mechanicWrapper);
    if (mechanicWrapper) mechanicWrapper->OnMechanicCheckCompleted.Add(this, &AnimationWrapper::PlayAnimation);
}

// A missing wrapper or level counts as not completed, so InputWait then still gives input back.
bool AnimationWrapper::LevelCompleted() const {
    const Utilities::MechanicWrapper* wrapper = _run->mechanicWrapper.Get();
    const Scripts::LevelBehaviour* level = wrapper ? wrapper->LevelBehaviour() : nullptr;
    return level && level->IsLevelCompleted();
}

void AnimationWrapper::PlayAnimation(BaseMechanic* mechanic) {
    if (!mechanic) return;
    // A copy: an entry's sound or animation may reach code that edits the list.
    const std::vector<Utilities::AnimationDatas> entries = _animationDatas;
    // Several entries may name the same mechanic and play in list order. Each one with a skeleton
    // stops the idle return started by the one before it.
    for (const Utilities::AnimationDatas& entry : entries)
        if (entry.BaseMechanic.Get() == mechanic) PlayEntry(entry, mechanic);
}

void AnimationWrapper::PlayEntry(const Utilities::AnimationDatas& entry, BaseMechanic* mechanic) {
    Utilities::MechanicWrapper* wrapper = _run->mechanicWrapper.Get();
    // Heard again last, after every listener that subscribed meanwhile.
    if (wrapper) wrapper->OnMechanicCheckCompleted.Remove(this, &AnimationWrapper::PlayAnimation);
    Engine::SkeletonAnimation* skeleton = entry.Animaton.Get();
    if (!skeleton) {
        // Without a skeleton there is no sound, lock or wait; the duration is cleared so that the
        // previous entry's value does not linger.
        _run->currentAnimationDuration = 0;
    } else {
        const int index = entry.AnimationSlotIndex;
        // The routines outlive this call, so they get a reference and look the skeleton up again
        // after waiting instead of keeping a raw pointer.
        const Engine::Ref<Engine::SkeletonAnimation> held(skeleton);
        _run->currentAnimationDuration = SkeletonTools::Duration(skeleton, index);
        if (entry.AudioDatas.AudioClip)
            if (AudioManager* audio = AudioManager::Current())
                audio->PlayLevelSfx(entry.AudioDatas.AudioClip, entry.AudioDatas.Frame, _run->currentAnimationDuration);
        // A return still pending from an earlier entry would break into the animation about to
        // start.
        StopBackToIdleCo();
        const bool eraseGate = mechanic->GetMechanicType() == MechanicType::Erase;
        // Only an erase mechanic with a wrapper has to pass the check. A failed check holds back
        // just this switch; the waits and locks below still run.
        if (!eraseGate || !wrapper || wrapper->EraseMechanicCheck())
            SkeletonTools::Switch(skeleton, entry.IsMixDurationBaseAnimActive, index, entry.IsAnimationLooping);
        if (entry.IsInputDisabledUntilAnimationFinished) Engine::StartRoutine(this, InputWait(held, index));
        const bool locks = mechanic->IsInputDeactivedWhileAnimationPlayingAfterMechanicSuccess();
        if (mechanic->IsFakeMechanic()) {
            if (locks) InputController::IsInputDeactivated(true);
            // A wait already running is neither restarted nor extended, so input comes back at the
            // time set by the first one.
            if (!_run->fakeMechanicSetInputActivationCo.IsRunning())
                _run->fakeMechanicSetInputActivationCo = Engine::StartRoutine(this, InputWait(held, index));
        } else {
            // Overrides the looping that Switch was just given. It stays off unless BackToIdle,
            // started below, sets it from the entry again.
            skeleton->loop = false;
        }
        if (entry.IsBackToIdleAnimation)
            _run->currentBackToIdleRoutine = Engine::StartRoutine(
                this, BackToIdle(held, index,
                                 Idle{entry._idleAnimationIndex, entry.IsAnimationLooping, mechanic->IsFakeMechanic(),
                                      entry.IsMixDurationBaseAnimActive, entry.IsMixDurationIdleActive}));
        if (locks) InputController::IsInputDeactivated(true);
        if (!mechanic->IsFakeMechanic()) {
            // A mechanic that is not fake hands the animation's length to the input controller; a
            // fake one relies on InputWait, which takes a second longer.
            GameManager* hub = GameManager::Instance();
            if (InputController* inputs = hub ? hub->Inputs.Get() : nullptr)
                inputs->ActivateInputsAfterTime(SkeletonTools::Duration(skeleton, index));
        }
    }
    if (wrapper) wrapper->OnMechanicCheckCompleted.Add(this, &AnimationWrapper::PlayAnimation);
}

Engine::Routine AnimationWrapper::InputWait(Engine::Ref<Engine::SkeletonAnimation> skeleton, int index) {
    // The extra second comes on top of the animation: one of 2.5 seconds gives a wait of 3.5.
    co_await Engine::WaitForSeconds(SkeletonTools::Duration(skeleton.Get(), index) + 1.0);
    // Once the level is completed the lock is left as it stands, so this late wait cannot reopen
    // input.
    if (!LevelCompleted()) InputController::IsInputDeactivated(false);
    // Whichever wait ends, the kept slot is free again.
    _run->fakeMechanicSetInputActivationCo = {};
}

Engine::Routine AnimationWrapper::BackToIdle(Engine::Ref<Engine::SkeletonAnimation> skeleton, int index, Idle idle) {
    // A fake mechanic's animation is switched here too, so it plays even when the erase check held
    // it back in PlayEntry.
    if (idle.isFake) SkeletonTools::Switch(skeleton.Get(), idle.mix, index, idle.looping);
    if (Engine::SkeletonAnimation* s = skeleton.Get()) s->loop = idle.looping;
    co_await Engine::WaitForSeconds(SkeletonTools::Duration(skeleton.Get(), index));
    // The idle animation loops whatever the entry's looping flag says. The signal follows the
    // switch, so listeners find idle already set.
    SkeletonTools::Switch(skeleton.Get(), idle.mixIdle, idle.index, true);
    OnFakeMechanicLoop().Raise();
    _run->currentBackToIdleRoutine = {};
}

// A stopped routine never reaches the line that empties its slot, nor raises the loop signal, so
// the slot is emptied here.
void AnimationWrapper::StopBackToIdleCo() {
    Engine::StopRoutine(_run->currentBackToIdleRoutine);
    _run->currentBackToIdleRoutine = {};
}

}  // namespace PelliquinStudio::Scripts::Utilities

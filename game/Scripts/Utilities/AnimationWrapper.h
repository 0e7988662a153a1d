#pragma once
// Plays, for the mechanic that has just reported, the skeleton animations bound to it and their
// timed sounds, holds the input lock while an animation runs and can send a skeleton back to an
// idle loop afterwards. The level's mechanic wrapper tells it who reported. Main thread; its
// routines run on its object.
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/media/AudioClip.h"
#include "engine/media/RuntimeState.h"
#include "engine/media/SkeletonAnimation.h"
#include "game/Scripts/Utilities/MechanicUtilities/BaseMechanic.h"

namespace PelliquinStudio::Scripts::Utilities {

class MechanicWrapper;
using MechanicUtilities::BaseMechanic;

// A sound timed to a frame of an animation (30 frames a second).
struct AudioDatas {
    std::shared_ptr<Engine::AudioClip> AudioClip;
    int Frame = 0;

    void Reflect(Engine::Visitor& v) {
        v.Field("AudioClip", AudioClip);
        v.Field("Frame", Frame);
    }
};

// One mechanic bound to one animation; a mechanic may have several entries.
struct AnimationDatas {
    Engine::Ref<MechanicUtilities::BaseMechanic> BaseMechanic;
    Engine::Ref<Engine::SkeletonAnimation> Animaton;  // spelled so
    int AnimationSlotIndex = 0;
    bool IsBackToIdleAnimation = false;
    bool IsAnimationLooping = false;
    bool IsMixDurationBaseAnimActive = false;
    int _idleAnimationIndex = 0;
    bool IsMixDurationIdleActive = false;
    bool IsInputDisabledUntilAnimationFinished = false;
    // How the tile mechanic finds a bar's entry.
    int SingleMechanicID = 0;
    Utilities::AudioDatas AudioDatas;

    void Reflect(Engine::Visitor& v) {
        v.Field("BaseMechanic", BaseMechanic);
        v.Field("Animaton", Animaton);
        v.Field("AnimationSlotIndex", AnimationSlotIndex);
        v.Field("IsBackToIdleAnimation", IsBackToIdleAnimation);
        v.Field("IsAnimationLooping", IsAnimationLooping);
        v.Field("IsMixDurationBaseAnimActive", IsMixDurationBaseAnimActive);
        v.Field("_idleAnimationIndex", _idleAnimationIndex);
        v.Field("IsMixDurationIdleActive", IsMixDurationIdleActive);
        v.Field("IsInputDisabledUntilAnimationFinished", IsInputDisabledUntilAnimationFinished);
        v.Field("SingleMechanicID", SingleMechanicID);
        v.Field("AudioDatas", AudioDatas);
    }
};

class AnimationWrapper : public Engine::Component {
    PQ_COMPONENT(AnimationWrapper)
public:
    // A skeleton has gone back to idle.
    static Engine::Event<>& OnFakeMechanicLoop();

    std::vector<Utilities::AnimationDatas> _animationDatas;

    const std::vector<Utilities::AnimationDatas>& AnimationDatas() const { return _animationDatas; }
    // The length of the animation started last; 0 when that entry had no skeleton.
    float CurrentAnimationDuration() const { return _run->currentAnimationDuration; }
    Utilities::MechanicWrapper* MechanicWrapper() const;

    void Initialize(Utilities::MechanicWrapper* mechanicWrapper);
    // The listener of the mechanic wrapper's reports.
    void PlayAnimation(BaseMechanic* mechanic);
    // Stops the pending return to idle, if any.
    void StopBackToIdleCo();

    void Reflect(Engine::Visitor& v) override { v.Field("_animationDatas", _animationDatas); }

    static void ResetForTests();

private:
    struct Idle {
        int index = 0;
        bool looping = false;
        bool isFake = false;
        bool mix = false;
        bool mixIdle = false;
    };
    void PlayEntry(const Utilities::AnimationDatas& entry, BaseMechanic* mechanic);
    Engine::Routine InputWait(Engine::Ref<Engine::SkeletonAnimation> skeleton, int index);
    Engine::Routine BackToIdle(Engine::Ref<Engine::SkeletonAnimation> skeleton, int index, Idle idle);
    bool LevelCompleted() const;

    struct Run {
        float currentAnimationDuration = 0;
        int currentAnimationIndex = 0;  // carried
        Engine::Ref<Utilities::MechanicWrapper> mechanicWrapper;
        Engine::RoutineHandle currentBackToIdleRoutine;
        Engine::RoutineHandle fakeMechanicSetInputActivationCo;
    };
    Engine::RuntimeState<Run> _run;
};

}  // namespace PelliquinStudio::Scripts::Utilities

#pragma once
// Operations over a skeletal animation, its data's ordered animation list and its track 0. A call
// on a skeleton without animation state, an empty track or an index outside the list does
// nothing harmful: it changes nothing (lengths read 0, indexes -1). The delayed calls belong to
// the skeleton: once it is gone they never come.
#include <functional>
#include <string>

#include "engine/media/SkeletonAnimation.h"

namespace PelliquinStudio::Tools {

class SkeletonTools {
public:
    SkeletonTools() = delete;

    // Shows the skeleton's object, moves the entry playing on track 0 to `time` and plays
    // (time scale 1) or holds (0).
    static void SetTime(Engine::SkeletonAnimation* skeleton, float time, bool isPlaying);
    // From the start; isLooping has no effect.
    static void Play(Engine::SkeletonAnimation* skeleton, bool isLooping);
    static void Pause(Engine::SkeletonAnimation* skeleton);
    // SetTime(0, playing), then the index-th animation on track 0; without mixing, an instant cut.
    static void Switch(Engine::SkeletonAnimation* skeleton, bool IsmixDurationActive, int index, bool loop);
    // The index-th animation's length in seconds.
    static float Duration(const Engine::SkeletonAnimation* skeleton, int index);
    // Switch to `index` without mixing after `duration` seconds of game time.
    static void SwitchDelayed(Engine::SkeletonAnimation* skeleton, int index, float duration, bool value);
    // Switch, then two calls in real time: onXAmountDurationComplete one second before the
    // animation's end, onComplete at its end; either may be empty.
    static void SwitchWithComplete(Engine::SkeletonAnimation* skeleton, int index, bool loop, bool isMixDurationActive,
                                   std::function<void()> onComplete, std::function<void()> onXAmountDurationComplete);
    // The list index of the animation playing on track 0; -1 when none plays.
    static int GetCurrentAnimationIndex(const Engine::SkeletonAnimation* skeleton);
    // After animation indexFrom's length: when it still plays, switch to indexTo and call OnComplete.
    static void CheckCompletionAndSwitch(Engine::SkeletonAnimation* skeleton, int indexFrom, int indexTo, bool value,
                                         std::function<void()> OnComplete);
    static void CheckCompletionAndSwitchNext(Engine::SkeletonAnimation* skeleton, bool a, std::function<void()> OnComplete);
    static float GetLastAnimationDuration(const Engine::SkeletonAnimation* skeleton);
    static float GetCurrentAnimationDuration(const Engine::SkeletonAnimation* skeleton);
    static void SetAttachment(Engine::SkeletonAnimation* skeleton, const std::string& slot, const std::string& attachment);
};

}  // namespace PelliquinStudio::Tools

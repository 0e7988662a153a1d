/*
 * Drives track 0 of a skeletal animation by list index: it shows the object, rewinds, swaps
 * animations and schedules follow-ups. Switch is the centre, as the delayed and completing
 * variants all end in it or start from it, and it begins with SetTime. Two clocks are in use:
 * calls made through GenericTools::Delay run on game time, while the callbacks of
 * SwitchWithComplete run on real time.
 */
#include "game/Tools/SkeletonTools.h"

#include <utility>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/tween/DOVirtual.h"
#include "game/Tools/GenericTools.h"

namespace PelliquinStudio::Tools {

namespace {

// A missing skeleton or state counts as an empty list, so HasAnimation then refuses every index.
int AnimationCount(const Engine::SkeletonAnimation* skeleton) {
    const Engine::AnimationState* state = skeleton ? skeleton->state() : nullptr;
    return state ? static_cast<int>(state->Data().animations.size()) : 0;
}

bool HasAnimation(const Engine::SkeletonAnimation* skeleton, int index) {
    return index >= 0 && index < AnimationCount(skeleton);
}

// A call in real time that ends with the skeleton.
void RealtimeCall(Engine::SkeletonAnimation* skeleton, float delay, std::function<void()> call) {
    if (!call) return;
    // A negative delay becomes 0, and `true` selects real time, so a changed game speed does not
    // shift the call.
    Engine::DOVirtual::DelayedCall(delay > 0 ? delay : 0, std::move(call), true).SetTarget(skeleton);
}

}  // namespace

void SkeletonTools::SetTime(Engine::SkeletonAnimation* skeleton, float time, bool isPlaying) {
    if (!skeleton) return;
    if (Engine::GameObject* go = skeleton->gameObject()) go->SetActive(true);
    if (Engine::AnimationState* state = skeleton->state())
        if (auto entry = state->GetCurrent(0)) entry->SetTrackTime(time);
    // Set even when track 0 is empty, so an animation put there later already plays or holds as
    // asked.
    skeleton->timeScale = isPlaying ? 1.0f : 0.0f;
}

void SkeletonTools::Play(Engine::SkeletonAnimation* skeleton, bool) { SetTime(skeleton, 0, true); }

void SkeletonTools::Pause(Engine::SkeletonAnimation* skeleton) {
    if (skeleton) skeleton->timeScale = 0;
}

void SkeletonTools::Switch(Engine::SkeletonAnimation* skeleton, bool IsmixDurationActive, int index, bool loop) {
    if (!skeleton) return;
    // Undoes an earlier Pause, whose time scale of 0 would leave the new animation standing still.
    // It runs before the index check, so a refused index still shows the object and rewinds the
    // current entry.
    SetTime(skeleton, 0, true);
    if (!HasAnimation(skeleton, index)) {
        Engine::Log::Error("SkeletonTools.Switch: there is no animation " + std::to_string(index), skeleton);
        return;
    }
    // HasAnimation holds only when there is a state, so the pointer needs no check here.
    auto entry = skeleton->state()->SetAnimation(0, index, loop);
    if (entry && !IsmixDurationActive) entry->MixDuration = 0;
}

float SkeletonTools::Duration(const Engine::SkeletonAnimation* skeleton, int index) {
    if (!HasAnimation(skeleton, index)) return 0;
    return skeleton->state()->Data().animations[static_cast<size_t>(index)].duration;
}

void SkeletonTools::SwitchDelayed(Engine::SkeletonAnimation* skeleton, int index, float duration, bool value) {
    if (!skeleton) return;
    // The closure keeps a Ref and resolves it when the delay ends; Switch returns at once on null.
    Engine::Ref<Engine::SkeletonAnimation> target(skeleton);
    GenericTools::Delay(skeleton, [target, index, value] { Switch(target.Get(), false, index, value); }, duration);
}

void SkeletonTools::SwitchWithComplete(Engine::SkeletonAnimation* skeleton, int index, bool loop,
                                       bool isMixDurationActive, std::function<void()> onComplete,
                                       std::function<void()> onXAmountDurationComplete) {
    if (!skeleton) return;
    Switch(skeleton, isMixDurationActive, index, loop);
    // A 2.5 s animation gives calls at 1.5 s and 2.5 s. One of 0.6 s gives 0 s, clamped from -0.4,
    // and 0.6 s. For a refused index the length is 0 and both calls still come, without delay.
    const float length = Duration(skeleton, index);
    RealtimeCall(skeleton, length - 1, std::move(onXAmountDurationComplete));
    RealtimeCall(skeleton, length, std::move(onComplete));
}

int SkeletonTools::GetCurrentAnimationIndex(const Engine::SkeletonAnimation* skeleton) {
    const Engine::AnimationState* state = skeleton ? skeleton->state() : nullptr;
    if (!state) return -1;
    auto entry = state->GetCurrent(0);
    // The index is found by the name of the entry's animation in the data's list.
    return entry ? state->Data().FindAnimation(entry->Animation.Name) : -1;
}

void SkeletonTools::CheckCompletionAndSwitch(Engine::SkeletonAnimation* skeleton, int indexFrom, int indexTo, bool value,
                                             std::function<void()> OnComplete) {
    if (!skeleton) return;
    Engine::Log::Info("CheckCompletionAndSwitch " + std::to_string(indexFrom) + " to " + std::to_string(indexTo));
    Engine::Ref<Engine::SkeletonAnimation> target(skeleton);
    // The wait is the whole length of indexFrom counted from this call, not what is left of the
    // playing entry.
    GenericTools::Delay(
        skeleton,
        [target, indexFrom, indexTo, value, OnComplete = std::move(OnComplete)] {
            Engine::SkeletonAnimation* s = target.Get();
            // Another animation may have been switched in during the wait; then neither the switch
            // nor OnComplete happens. Only indexes are compared, so the same animation started
            // anew still passes.
            if (!s || GetCurrentAnimationIndex(s) != indexFrom) return;
            Switch(s, false, indexTo, value);
            if (OnComplete) OnComplete();
        },
        Duration(skeleton, indexFrom));
}

void SkeletonTools::CheckCompletionAndSwitchNext(Engine::SkeletonAnimation* skeleton, bool a,
                                                 std::function<void()> OnComplete) {
    const int current = GetCurrentAnimationIndex(skeleton);
    if (current < 0) return;
    // On the last animation the next index lies outside the list, so after the wait Switch logs an
    // error and keeps the current animation, rewound; OnComplete is still called.
    CheckCompletionAndSwitch(skeleton, current, current + 1, a, std::move(OnComplete));
}

float SkeletonTools::GetLastAnimationDuration(const Engine::SkeletonAnimation* skeleton) {
    // An empty list asks for index -1, which Duration answers with 0.
    return Duration(skeleton, AnimationCount(skeleton) - 1);
}

float SkeletonTools::GetCurrentAnimationDuration(const Engine::SkeletonAnimation* skeleton) {
    return Duration(skeleton, GetCurrentAnimationIndex(skeleton));
}

void SkeletonTools::SetAttachment(Engine::SkeletonAnimation* skeleton, const std::string& slot,
                                  const std::string& attachment) {
    if (Engine::Skeleton* s = skeleton ? skeleton->skeleton() : nullptr) s->SetAttachment(slot, attachment);
}

}  // namespace PelliquinStudio::Tools

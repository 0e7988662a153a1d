#pragma once
// One animation playing (or queued) on a track of an AnimationState. Held by shared_ptr, so a
// handle stays valid after the entry ended; its events are dropped once it ended.
#include <cstdint>
#include <string>

#include "engine/core/Event.h"

namespace Engine {

class AnimationState;

class TrackEntry {
public:
    struct AnimationRef {
        std::string Name;
        float Duration = 0;
        int Index = -1;  // in the skeleton data's ordered list
    };

    AnimationRef Animation;
    int TrackIndex = 0;
    bool Loop = false;
    // Stored for content that sets it; the headless build does not blend poses.
    float MixDuration = 0;
    float TimeScale = 1;
    // Queued entries: the previous entry's track time at which this one begins. A current entry
    // with a delay waits that long before its time runs.
    float Delay = 0;

    // Seconds this entry has played (times its TimeScale).
    float TrackTime() const { return static_cast<float>(_trackTime); }
    void SetTrackTime(float seconds);
    // The time inside the animation: wraps when looping, holds at the end otherwise.
    float AnimationTime() const;
    // At least one full play of the animation.
    bool IsComplete() const { return _trackTime >= Animation.Duration; }
    // Still the current or a queued entry of its track.
    bool IsActive() const { return !_ended; }

    // Raised when the entry becomes current, at each end of the animation (each loop), and
    // when it is replaced, cleared or followed by its queued successor.
    Event<TrackEntry&> Start;
    Event<TrackEntry&> Complete;
    Event<TrackEntry&> End;

private:
    friend class AnimationState;
    double _trackTime = 0;
    double _delayLeft = 0;
    bool _ended = false;
    bool _completedOnce = false;
    int64_t _currentFrame = -1;  // the frame it became current in
};

}  // namespace Engine

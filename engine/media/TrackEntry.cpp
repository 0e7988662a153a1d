/*
 * Sets an entry's play time and maps it to a time inside the animation; the stored time stays
 * unwrapped.
 */
#include "engine/media/TrackEntry.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"

namespace Engine {

void TrackEntry::SetTrackTime(float seconds) {
    if (!std::isfinite(seconds) || seconds < 0) {
        Log::Error("TrackEntry.SetTrackTime: the time must be a finite number of seconds, at least 0");
        return;
    }
    _trackTime = seconds;
    // Set back before the end: a non-looping animation completes again.
    _completedOnce = Animation.Duration > 0 && seconds >= Animation.Duration;
}

float TrackEntry::AnimationTime() const {
    double d = Animation.Duration;
    // Without this, fmod by zero would give NaN for a looping entry.
    if (d <= 0) return 0;
    // With a duration of 2 and 5 seconds played, looping gives 1, otherwise 2.
    return static_cast<float>(Loop ? std::fmod(_trackTime, d) : std::min(_trackTime, d));
}

}  // namespace Engine

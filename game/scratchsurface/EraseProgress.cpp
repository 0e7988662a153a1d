#include "game/scratchsurface/EraseProgress.h"

#include "publisher/bridges/DllClass.h"

void EraseProgress::SetErasing(std::function<void()> onComplete, float threshold, bool isFake) {
    *_OnComplete = std::move(onComplete);
    _erasedValueForComplete = threshold;
    _isFake = isFake;
    _isEventFired = false;
}

void EraseProgress::ResetProgress() { currentProgress = 0; }

void EraseProgress::CompleteErasing() {
    if (_isEventFired || _isFake) return;
    Fire();
}

void EraseProgress::OnProgressMeasured(float progress) {
    currentProgress = progress;
    // The value the surface treats as complete is a fully erased mask.
    Iso::DllClass::Log(kLogTag, 1);
    if (progress > _erasedValueForComplete && !_isEventFired && !_isFake) Fire();
}

void EraseProgress::Fire() {
    _isEventFired = true;
    // The callback may re-arm the progress; call a copy.
    const std::function<void()> callback = *_OnComplete;
    if (callback) callback();
}

#pragma once
// The erased share of one scratch surface and its one-shot completion report. The surface sets
// the share after every measurement; the report fires the first time the share passes the
// threshold after SetErasing armed it, unless the progress is marked fake. Main thread.
#include <functional>

#include "engine/core/Component.h"
#include "engine/media/RuntimeState.h"

class EraseProgress : public Engine::Component {
    PQ_COMPONENT(EraseProgress)
public:
    // What the surface logs beside the completion value after every measurement.
    static constexpr const char* kLogTag = "tag";

    // The erased fraction, 0 to 1, as last measured.
    float currentProgress = 0;
    float _erasedValueForComplete = 0;
    bool _isEventFired = false;
    bool _isFake = false;

    // Arms the report: onComplete once the share passes threshold.
    void SetErasing(std::function<void()> onComplete, float threshold, bool isFake);
    // The share reads 0 again until the next measurement.
    void ResetProgress();
    // Fires the report now, if it is armed and not fake.
    void CompleteErasing();
    // The surface's hook after a measurement.
    void OnProgressMeasured(float progress);

    void Reflect(Engine::Visitor& v) override {
        v.Field("_erasedValueForComplete", _erasedValueForComplete);
        v.Field("_isFake", _isFake);
    }

private:
    void Fire();
    // A copy does not inherit the callback: it is bound to the original's owner.
    Engine::RuntimeState<std::function<void()>> _OnComplete;
};

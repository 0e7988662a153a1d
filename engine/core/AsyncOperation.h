#pragma once
// Something that completes on a later frame (scene loads, asset loads, web requests).
#include <functional>

#include "engine/core/Event.h"

namespace Engine {

class AsyncOperation {
public:
    virtual ~AsyncOperation() = default;
    bool isDone() const { return _isDone; }
    float progress() const { return _progress; }
    // Raised on the main thread once, when the operation completes.
    Event<AsyncOperation&> completed;

    // Scene loads hold at 0.9 until activation is allowed.
    bool allowSceneActivation = true;
    int priority = 0;

    // For producers.
    void SetProgress(float p) { _progress = p; }
    void Complete() {
        if (_isDone) return;
        _isDone = true;
        _progress = 1.0f;
        completed.Raise(*this);
    }

private:
    bool _isDone = false;
    float _progress = 0;
};

}  // namespace Engine

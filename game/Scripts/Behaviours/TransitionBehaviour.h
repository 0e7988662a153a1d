#pragma once
// The full-screen sweep that covers level changes to and from hard and special levels: the
// first half moves it from the start marker to the middle one, the second from where it is to
// the finish marker, after which it hides. Each half takes TransitionTime seconds. Main thread.
#include <functional>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/media/RuntimeState.h"
#include "engine/tween/Tween.h"

namespace PelliquinStudio::Scripts {

class TransitionBehaviour : public Engine::Component {
    PQ_COMPONENT(TransitionBehaviour)
public:
    Engine::Ref<Engine::Transform> _transitionStartPos;
    Engine::Ref<Engine::Transform> _transitionMidPos;
    Engine::Ref<Engine::Transform> _transitionFinishPos;
    float _transitionTime = 6;

    float TransitionTime() const { return _transitionTime; }
    // The first half is running.
    bool IsSweepingIn() const { return _run->currentTransitionTween.IsActive(); }

    // Shows the sweep at the start marker and moves it to the middle; then calls back, if given.
    void StartTransition(std::function<void()> callback = nullptr);
    // Ends a first half that still runs (without its call) and sweeps out.
    void FinishTransition();

    void Reflect(Engine::Visitor& v) override {
        v.Field("_transitionStartPos", _transitionStartPos);
        v.Field("_transitionMidPos", _transitionMidPos);
        v.Field("_transitionFinishPos", _transitionFinishPos);
        v.Field("_transitionTime", _transitionTime);
    }

private:
    struct Run {
        Engine::Tween currentTransitionTween;
    };
    Engine::RuntimeState<Run> _run;
};

}  // namespace PelliquinStudio::Scripts

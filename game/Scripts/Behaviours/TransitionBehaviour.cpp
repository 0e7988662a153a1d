/*
 * Runs the sweep as two separate tweens on the component's own object. The run state keeps just
 * the first, so IsSweepingIn reports that half alone and FinishTransition can cut it short.
 */
#include "game/Scripts/Behaviours/TransitionBehaviour.h"

#include "engine/core/GameObject.h"
#include "engine/tween/TransformTweens.h"

namespace PelliquinStudio::Scripts {

void TransitionBehaviour::StartTransition(std::function<void()> callback) {
    gameObject()->SetActive(true);
    if (const Engine::Transform* start = _transitionStartPos.Get()) transform()->SetLocalPosition(start->position());
    const Engine::Transform* middle = _transitionMidPos.Get();
    // Without a middle marker the target is the present position: nothing moves, but completion
    // still calls back.
    const Engine::Vector3 target = middle ? middle->position() : transform()->position();
    _run->currentTransitionTween = Engine::DOMove(transform(), target, _transitionTime).OnComplete([callback] {
        if (callback) callback();
    });
}

void TransitionBehaviour::FinishTransition() {
    _run->currentTransitionTween.Kill(false);
    _run->currentTransitionTween = {};
    const Engine::Transform* finish = _transitionFinishPos.Get();
    const Engine::Vector3 target = finish ? finish->position() : transform()->position();
    // The object may be gone when the move ends, so the callback checks a Ref.
    const Engine::Ref<Engine::GameObject> sweep(gameObject());
    Engine::DOMove(transform(), target, _transitionTime).OnComplete([sweep] {
        if (Engine::GameObject* object = sweep.Get()) object->SetActive(false);
    });
}

}  // namespace PelliquinStudio::Scripts

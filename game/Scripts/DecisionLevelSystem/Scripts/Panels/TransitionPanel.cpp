/*
 * Plays a timed sweep and ends it by destroying the panel's own object. Init starts two
 * independent timers: the sweep, and a shorter delayed call that tells the manager's listeners the
 * transition is complete. Dispose kills both.
 */
#include "game/Scripts/DecisionLevelSystem/Scripts/Panels/TransitionPanel.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/tween/DOTween.h"
#include "engine/tween/DOVirtual.h"
#include "engine/tween/TransformTweens.h"
#include "game/Scripts/DecisionLevelSystem/Scripts/DecisionLevelsManager.h"

namespace PelliquinStudio::Scripts::DecisionLevelSystem::Scripts {

void TransitionPanel::Init() {
    _transitionSequence.Kill();
    _completedCall.Kill();
    Engine::Image* image = transitionImage.Get();
    Engine::Transform* target = targetTransform.Get();
    const Engine::Ref<Engine::GameObject> self(gameObject());
    _transitionSequence = Engine::DOTween::Sequence();
    // Without an image or a target, a plain wait of the same length stands in, so the panel still
    // destroys itself.
    if (image && target)
        _transitionSequence.Append(
            Engine::DOLocalMove(image->transform(), target->position(), kSweepDuration).SetEase(Engine::Ease::Linear));
    else
        _transitionSequence.AppendInterval(kSweepDuration);
    _transitionSequence
        .AppendCallback([self] {
            if (Engine::GameObject* object = self.Get()) Engine::Destroy(object);
        })
        .SetTarget(this);
    const Engine::Ref<Scripts::DecisionLevelsManager> manager = DecisionLevelsManager;
    // Due at 0.8 s of a 2 s sweep, so listeners normally run while the panel is still there.
    _completedCall = Engine::DOVirtual::DelayedCall(kCompletedAfter, [manager] {
                         Scripts::DecisionLevelsManager* m = manager.Get();
                         if (m && m->OnTransitionCompleted.HasSubscribers()) m->OnTransitionCompleted.Raise();
                     }).SetTarget(this);
}

void TransitionPanel::Dispose() {
    // Killing skips the pending callbacks: a panel disabled before the delayed call is due does
    // not raise OnTransitionCompleted.
    _transitionSequence.Kill();
    _completedCall.Kill();
}

}  // namespace PelliquinStudio::Scripts::DecisionLevelSystem::Scripts

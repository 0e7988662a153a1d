/*
 * Runs stored callbacks from an engine routine that SetEvent starts: every step asks the condition
 * first, then either plays and waits for the next step or completes and ends, while Start
 * separately runs the start action.
 */
#include "game/Tools/StepActionComponent.h"

#include <utility>

namespace PelliquinStudio::Tools {

void StepActionComponent::SetEvent(std::function<void()> start, std::function<void()> playing,
                                   std::function<bool()> whileTrue, std::function<void()> complete, float interval) {
    startAction = std::move(start);
    playingAction = std::move(playing);
    condition = std::move(whileTrue);
    completeAction = std::move(complete);
    Engine::StartRoutine(this, Step(interval));
}

void StepActionComponent::Start() {
    if (startAction) startAction();
}

Engine::Routine StepActionComponent::Step(float interval) {
    co_await Engine::WaitForSeconds(interval);
    while (!isTriggered) {
        // An empty condition counts as false, so the first step completes without playing.
        if (condition && condition()) {
            if (playingAction) playingAction();
        } else {
            if (completeAction) completeAction();
            isTriggered = true;
            co_return;
        }
        co_await Engine::WaitForSeconds(interval);
    }
}

}  // namespace PelliquinStudio::Tools

/*
 * Initialize subscribes to the success of each step's mechanic, switches off the objects that
 * steps activate, then switches on step 0's own object. A success comes back through
 * ActivateMechanicsWithDelay, which finds the step, starts the delayed routine and hides the
 * finished object. The mechanics woken later were subscribed from the start, so the chain runs on
 * without further setup.
 */
#include "game/Scripts/Utilities/MultiStepMechanicWrapper.h"

#include "game/Scripts/Utilities/AnimationWrapper.h"

void MultiStepMechanicWrapper::Initialize(PelliquinStudio::Scripts::Utilities::AnimationWrapper* animationWrapper) {
    _run->animationWrapper = Engine::Ref<PelliquinStudio::Scripts::Utilities::AnimationWrapper>(animationWrapper);
    for (const MultiStepMechanicsContainer& step : _multiStepMechanics) {
        if (BaseMechanic* mechanic = step.Mechanics.BaseMechanic.Get())
            mechanic->OnMechanicSuccess.Add(this, &MultiStepMechanicWrapper::ActivateMechanicsWithDelay);
        for (const auto& later : step.Mechanics.ActivatedBaseMechanics)
            if (BaseMechanic* m = later.Get()) m->gameObject()->SetActive(false);
    }
    if (_multiStepMechanics.empty()) return;
    // Comes after the loop, so step 0's mechanic ends up shown even if a step also lists it as
    // activated.
    if (BaseMechanic* first = _multiStepMechanics.front().Mechanics.BaseMechanic.Get()) first->gameObject()->SetActive(true);
}

void MultiStepMechanicWrapper::ActivateMechanicsWithDelay(BaseMechanic* mechanic) {
    if (!mechanic) return;
    // Each mechanic advances the chain once; a repeated success finds no listener here.
    mechanic->OnMechanicSuccess.Remove(this, &MultiStepMechanicWrapper::ActivateMechanicsWithDelay);
    for (const MultiStepMechanicsContainer& step : _multiStepMechanics) {
        if (step.Mechanics.BaseMechanic.Get() != mechanic) continue;
        // The routine takes the list by value, so it holds its own copy through the wait.
        Engine::StartRoutine(this, ActivateAfterDelay(step.Mechanics.ActivatedBaseMechanics));
        break;
    }
    mechanic->gameObject()->SetActive(false);
}

Engine::Routine MultiStepMechanicWrapper::ActivateAfterDelay(std::vector<Engine::Ref<BaseMechanic>> mechanics) {
    co_await Engine::WaitForSeconds(_delay);
    for (const auto& ref : mechanics)
        if (BaseMechanic* m = ref.Get()) {
            m->gameObject()->SetActive(true);
            m->IsActiveMechanic = true;
        }
}

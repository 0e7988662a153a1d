#pragma once
// Chains a level's mechanics into steps: when a step's mechanic succeeds it disappears at once
// and, after a fixed delay, the mechanics that step activates appear and become active. Main
// thread; the delays run on its object.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/media/RuntimeState.h"
#include "game/Scripts/Utilities/MechanicUtilities/BaseMechanic.h"

namespace PelliquinStudio::Scripts::Utilities {
class AnimationWrapper;
}

// One step: its mechanic and the mechanics its success activates.
struct Mechanics {
    Engine::Ref<PelliquinStudio::Scripts::Utilities::MechanicUtilities::BaseMechanic> BaseMechanic;
    std::vector<Engine::Ref<PelliquinStudio::Scripts::Utilities::MechanicUtilities::BaseMechanic>> ActivatedBaseMechanics;

    void Reflect(Engine::Visitor& v) {
        v.Field("BaseMechanic", BaseMechanic);
        v.Field("ActivatedBaseMechanics", ActivatedBaseMechanics);
    }
};

struct MultiStepMechanicsContainer {
    ::Mechanics Mechanics;

    void Reflect(Engine::Visitor& v) { v.Field("Mechanics", Mechanics); }
};

class MultiStepMechanicWrapper : public Engine::Component {
    PQ_COMPONENT(MultiStepMechanicWrapper)
public:
    using BaseMechanic = PelliquinStudio::Scripts::Utilities::MechanicUtilities::BaseMechanic;

    std::vector<MultiStepMechanicsContainer> _multiStepMechanics;
    float _delay = 0;

    // Hears every step's mechanic, hides what later steps activate and shows step 0's mechanic.
    void Initialize(PelliquinStudio::Scripts::Utilities::AnimationWrapper* animationWrapper);
    // The listener of a step's mechanic.
    void ActivateMechanicsWithDelay(BaseMechanic* mechanic);

    void Reflect(Engine::Visitor& v) override {
        v.Field("_multiStepMechanics", _multiStepMechanics);
        v.Field("_delay", _delay);
    }

private:
    Engine::Routine ActivateAfterDelay(std::vector<Engine::Ref<BaseMechanic>> mechanics);

    struct Run {
        Engine::Ref<PelliquinStudio::Scripts::Utilities::AnimationWrapper> animationWrapper;  // not read
    };
    Engine::RuntimeState<Run> _run;
};

/*
 * Finds states and parameters by name, the first match winning, and picks the starting state.
 */
#include "engine/media/AnimatorController.h"

#include "engine/media/NamedIndex.h"

namespace Engine {

int AnimatorController::StateIndex(std::string_view stateName) const { return IndexOfName(states, stateName); }

// Gives -1 only when there are no states; an unknown defaultState falls back to index 0.
int AnimatorController::DefaultStateIndex() const {
    if (states.empty()) return -1;
    if (defaultState.empty()) return 0;
    int i = StateIndex(defaultState);
    return i >= 0 ? i : 0;
}

const AnimatorParameter* AnimatorController::FindParameter(std::string_view parameterName) const {
    return FindByName(parameters, parameterName);
}

}  // namespace Engine

/*
 * Folds the enabled groups from the object upward into one state, starting from fully opaque and
 * interactive.
 */
#include "engine/ui/CanvasGroup.h"

#include "engine/core/GameObject.h"

namespace Engine {

CanvasGroup::State CanvasGroup::Evaluate(const GameObject* go) {
    State s;
    for (const GameObject* g = go; g; g = g->ParentObject()) {
        bool stop = false;
        for (CanvasGroup* c : g->GetComponents<CanvasGroup>()) {
            if (!c->enabled()) continue;
            s.alpha *= c->alpha;
            s.interactable = s.interactable && c->interactable;
            s.blocksRaycasts = s.blocksRaycasts && c->blocksRaycasts;
            stop = stop || c->ignoreParentGroups;
        }
        // Tested after the inner loop, so the other groups on the same object still count.
        if (stop) break;
    }
    return s;
}

}  // namespace Engine

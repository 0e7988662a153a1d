#pragma once
// Alpha and interaction switches for a subtree. Nested groups combine: alpha multiplies, the
// flags AND together, up to and including a group that ignores its parents. Disabled groups count for nothing.
#include "engine/core/Component.h"
#include "engine/core/Reflect.h"

namespace Engine {

class GameObject;

class CanvasGroup : public Component {
    PQ_COMPONENT(CanvasGroup)
public:
    float alpha = 1;
    bool interactable = true;
    bool blocksRaycasts = true;
    bool ignoreParentGroups = false;

    struct State {
        float alpha = 1;
        bool interactable = true;
        bool blocksRaycasts = true;
    };
    // The combined state of every group on the object and its ancestors.
    static State Evaluate(const GameObject* go);

    void Reflect(Visitor& v) override {
        v.Field("alpha", alpha);
        v.Field("interactable", interactable);
        v.Field("blocksRaycasts", blocksRaycasts);
        v.Field("ignoreParentGroups", ignoreParentGroups);
    }
};

}  // namespace Engine

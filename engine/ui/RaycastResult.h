#pragma once
// One UI graphic under a screen point.
#include "engine/core/Math.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/ui/Graphic.h"

namespace Engine {

struct RaycastResult {
    Ref<GameObject> gameObject;
    Ref<Graphic> graphic;
    int layer = 0;         // the object's layer
    int sortingLayer = 0;  // rank of the sorting canvas's layer
    int sortingOrder = 0;  // the sorting canvas's order
    int depth = 0;         // rank in hierarchy order among the hits' objects; larger is further in front
    Vector2 screenPosition;
    bool isValid() const { return static_cast<bool>(gameObject); }
};

}  // namespace Engine

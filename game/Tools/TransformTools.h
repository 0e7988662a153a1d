#pragma once
// Small transform helpers shared by the game's components.
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Transform.h"
#include "engine/physics/Physics.h"

namespace PelliquinStudio::Tools {

class TransformTools {
public:
    TransformTools() = delete;

    // Shows or hides the component's object; nothing for a null component.
    static void SetActive(const Engine::Component* component, bool isActive);
    // Adds value to one axis of the local position.
    static void X(Engine::Transform* tr, float value);
    static void Y(Engine::Transform* tr, float value);
    static void Z(Engine::Transform* tr, float value);
    // The target's world position, then its world rotation.
    static void PosAndRot(Engine::Transform* transform, const Engine::Transform* target);
    // A ray from the origin's world position straight down, one unit long, on the mask's layers;
    // an empty hit when nothing is there. Direction and distance are not used.
    static Engine::RaycastHit RaycastHit(const Engine::Transform* origin, Engine::Vector3 direction, float distance,
                                         int layerMask);
};

}  // namespace PelliquinStudio::Tools

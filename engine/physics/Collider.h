#pragma once
// Base of the 3D colliders (ray casts only; nothing is simulated).
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Reflect.h"

namespace Engine {

class Collider : public Component {
public:
    bool isTrigger = false;

    // The distance along the ray to the first surface within maxDistance, with the surface normal.
    virtual bool Raycast(const Ray& ray, float maxDistance, float& distance, Vector3& normal) const = 0;

    void Reflect(Visitor& v) override { v.Field("isTrigger", isTrigger); }
};

}  // namespace Engine

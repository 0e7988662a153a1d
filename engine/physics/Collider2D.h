#pragma once
// Base of the 2D colliders. Shapes live in world space through the transform chain (position,
// z rotation, scale). Enabled colliders on active objects take part in queries, triggers and
// pointer callbacks; disabling one, deactivating or destroying its object ends its trigger pairs at once.
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Reflect.h"
#include "engine/physics/Shape2D.h"
#include "engine/render/Bounds.h"

namespace Engine {

class Rigidbody2D;

class Collider2D : public Component {
public:
    Vector2 offset;
    bool isTrigger = false;

    virtual Shape2D WorldShape() const = 0;
    bool OverlapPoint(Vector2 worldPoint) const { return WorldShape().Contains(worldPoint); }
    bool IsTouching(const Collider2D& other) const { return WorldShape().Overlaps(other.WorldShape()); }
    Bounds bounds() const;
    // The Rigidbody2D on the object or above it; null when none.
    Rigidbody2D* attachedRigidbody() const;

    void OnEnable() override;
    void OnDisable() override;

    void Reflect(Visitor& v) override {
        v.Field("offset", offset);
        v.Field("isTrigger", isTrigger);
    }

protected:
    // A local point of the collider (offset applied) in world space.
    Vector2 ToWorld(Vector2 local) const;
};

}  // namespace Engine

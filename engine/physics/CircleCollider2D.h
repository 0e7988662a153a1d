#pragma once
#include "engine/physics/Collider2D.h"

namespace Engine {

// A circle around the offset; the radius scales with the larger of the x and y scales.
class CircleCollider2D : public Collider2D {
    PQ_COMPONENT(CircleCollider2D)
public:
    float radius = 0.5f;

    Shape2D WorldShape() const override;
    void Reflect(Visitor& v) override {
        Collider2D::Reflect(v);
        v.Field("radius", radius);
    }
};

}  // namespace Engine

#pragma once
#include "engine/physics/Collider2D.h"

namespace Engine {

// A rectangle of `size` centred on the offset.
class BoxCollider2D : public Collider2D {
    PQ_COMPONENT(BoxCollider2D)
public:
    Vector2 size{1, 1};

    Shape2D WorldShape() const override {
        Vector2 h = size * 0.5f;
        return Shape2D::Polygon({ToWorld({-h.x, -h.y}), ToWorld({h.x, -h.y}), ToWorld({h.x, h.y}), ToWorld({-h.x, h.y})});
    }
    void Reflect(Visitor& v) override {
        Collider2D::Reflect(v);
        v.Field("size", size);
    }
};

}  // namespace Engine

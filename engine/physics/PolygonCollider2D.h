#pragma once
#include <vector>

#include "engine/physics/Collider2D.h"

namespace Engine {

// A polygon through local points (offset applied); fewer than three points hit nothing.
class PolygonCollider2D : public Collider2D {
    PQ_COMPONENT(PolygonCollider2D)
public:
    std::vector<Vector2> points{{-0.5f, -0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f}, {-0.5f, 0.5f}};

    Shape2D WorldShape() const override {
        std::vector<Vector2> world;
        for (Vector2 p : points) world.push_back(ToWorld(p));
        return Shape2D::Polygon(std::move(world));
    }
    void Reflect(Visitor& v) override {
        Collider2D::Reflect(v);
        v.Field("points", points);
    }
};

}  // namespace Engine

#pragma once
// A collider's shape in world space: a circle or a polygon (convex or not; fewer than three
// points hit nothing). Boundaries count as inside.
#include <vector>

#include "engine/core/Math.h"

namespace Engine {

struct Shape2D {
    enum class Kind { Circle, Polygon };
    Kind kind = Kind::Polygon;
    Vector2 center;
    float radius = 0;
    std::vector<Vector2> points;

    static Shape2D Circle(Vector2 center, float radius);
    static Shape2D Polygon(std::vector<Vector2> points);

    bool Contains(Vector2 p) const;
    bool Overlaps(const Shape2D& other) const;
    // The nearest boundary crossing along a unit direction within maxDistance; an origin inside hits at 0.
    bool Raycast(Vector2 origin, Vector2 direction, float maxDistance, float& distance, Vector2& normal) const;
    Rect BoundingRect() const;
};

}  // namespace Engine

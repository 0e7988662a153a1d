#pragma once
// 2D queries over the current world's enabled colliders (triggers included). Several hits come
// front to back in the pointer's order (see Physics2DSystem).
#include <limits>
#include <vector>

#include "engine/core/Math.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/LayerMask.h"

namespace Engine {

struct RaycastHit2D {
    Collider2D* collider = nullptr;  // valid in the frame of the query only
    Vector2 point;
    Vector2 normal;
    float distance = 0;
    explicit operator bool() const { return collider != nullptr; }
};

class Physics2D {
public:
    static Collider2D* OverlapPoint(Vector2 point, int layerMask = LayerMask::kAllLayers);
    static std::vector<Collider2D*> OverlapPointAll(Vector2 point, int layerMask = LayerMask::kAllLayers);
    static Collider2D* OverlapCircle(Vector2 center, float radius, int layerMask = LayerMask::kAllLayers);
    static std::vector<Collider2D*> OverlapCircleAll(Vector2 center, float radius, int layerMask = LayerMask::kAllLayers);
    // A box of the size turned by angle degrees about its centre.
    static Collider2D* OverlapBox(Vector2 center, Vector2 size, float angle, int layerMask = LayerMask::kAllLayers);
    static std::vector<Collider2D*> OverlapBoxAll(Vector2 center, Vector2 size, float angle,
                                                  int layerMask = LayerMask::kAllLayers);
    // The nearest hit along the direction within the distance; an empty hit (and an error log for a
    // zero direction) when nothing is hit.
    static RaycastHit2D Raycast(Vector2 origin, Vector2 direction,
                                float distance = std::numeric_limits<float>::infinity(),
                                int layerMask = LayerMask::kDefaultRaycastLayers);

private:
    static std::vector<Collider2D*> Overlapping(const Shape2D& shape, int layerMask);
};

}  // namespace Engine

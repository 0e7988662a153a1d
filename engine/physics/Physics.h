#pragma once
// 3D ray casts over the current world's enabled colliders on active objects (triggers included).
#include <limits>
#include <vector>

#include "engine/core/Math.h"
#include "engine/physics/Collider.h"
#include "engine/physics/LayerMask.h"

namespace Engine {

class Transform;

struct RaycastHit {
    Collider* collider = nullptr;  // valid in the frame of the query only
    Vector3 point;
    Vector3 normal;
    float distance = 0;
    Transform* transform() const;
};

class Physics {
public:
    static constexpr float kInfinity = std::numeric_limits<float>::infinity();
    // The nearest hit within maxDistance on the mask's layers; false (and hit cleared) when none.
    static bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance = kInfinity,
                        int layerMask = LayerMask::kDefaultRaycastLayers);
    static bool Raycast(const Ray& ray, float maxDistance = kInfinity, int layerMask = LayerMask::kDefaultRaycastLayers);
    // Every hit within maxDistance, nearest first.
    static std::vector<RaycastHit> RaycastAll(const Ray& ray, float maxDistance = kInfinity,
                                              int layerMask = LayerMask::kDefaultRaycastLayers);
};

}  // namespace Engine

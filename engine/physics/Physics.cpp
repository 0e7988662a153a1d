/*
 * Casts a ray by testing the current world's 3D colliders one by one and sorting the hits by
 * distance. Both Raycast forms take the front of that full list, so they cost as much as
 * RaycastAll.
 */
#include "engine/physics/Physics.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace Engine {

Transform* RaycastHit::transform() const { return collider ? collider->transform() : nullptr; }

std::vector<RaycastHit> Physics::RaycastAll(const Ray& given, float maxDistance, int layerMask) {
    std::vector<RaycastHit> hits;
    // The direction field may have been written unnormalized; distances are in world units.
    const Ray ray(given.origin, given.direction);
    if (ray.direction.sqrMagnitude() == 0) {
        Log::Error("Physics::Raycast: the ray has no direction");
        return hits;
    }
    World* w = World::Current();
    // Written as a negation so that NaN is turned away along with negative distances; infinity
    // passes.
    if (!w || !(maxDistance >= 0)) return hits;
    for (Collider* c : w->FindObjectsOfType<Collider>()) {
        if (!c->isActiveAndEnabled() || !LayerMask::Contains(layerMask, c->gameObject()->layer)) continue;
        RaycastHit h;
        if (c->Raycast(ray, maxDistance, h.distance, h.normal)) {
            h.collider = c;
            h.point = ray.GetPoint(h.distance);
            hits.push_back(h);
        }
    }
    // The stable sort keeps hits at equal distance in the order in which the world listed their
    // colliders.
    std::stable_sort(hits.begin(), hits.end(), [](const RaycastHit& a, const RaycastHit& b) { return a.distance < b.distance; });
    return hits;
}

bool Physics::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance, int layerMask) {
    auto hits = RaycastAll(ray, maxDistance, layerMask);
    // A miss overwrites the caller's struct as well, so no collider from an earlier cast stays in
    // it.
    hit = hits.empty() ? RaycastHit{} : hits.front();
    return !hits.empty();
}

bool Physics::Raycast(const Ray& ray, float maxDistance, int layerMask) {
    RaycastHit hit;
    return Raycast(ray, hit, maxDistance, layerMask);
}

}  // namespace Engine

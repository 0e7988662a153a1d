/*
 * Answers 2D point, area and ray queries from the colliders held by the current world's physics
 * service. Point queries go to the service itself, while circles and boxes become world-space
 * shapes that share one overlap loop. The forms with a single result take the first entry of the
 * full list. Without a world, queries find nothing.
 */
#include "engine/physics/Physics2D.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/physics/Physics2DSystem.h"

namespace Engine {

namespace {
Physics2DSystem* System() {
    World* w = World::Current();
    return w ? &w->Service<Physics2DSystem>() : nullptr;
}
// For circles and boxes the first entry follows the service's order, not the distance from the
// centre.
template <class V>
Collider2D* First(const V& v) {
    return v.empty() ? nullptr : v.front();
}
}  // namespace

std::vector<Collider2D*> Physics2D::OverlapPointAll(Vector2 point, int layerMask) {
    auto* s = System();
    return s ? s->CollidersAt(point, layerMask) : std::vector<Collider2D*>{};
}

Collider2D* Physics2D::OverlapPoint(Vector2 point, int layerMask) { return First(OverlapPointAll(point, layerMask)); }

// The layer is tested first, which spares building the world shape of colliders outside the mask.
std::vector<Collider2D*> Physics2D::Overlapping(const Shape2D& shape, int layerMask) {
    std::vector<Collider2D*> out;
    auto* s = System();
    if (!s) return out;
    for (Collider2D* c : s->Colliders())
        if (LayerMask::Contains(layerMask, c->gameObject()->layer) && c->WorldShape().Overlaps(shape)) out.push_back(c);
    return out;
}

std::vector<Collider2D*> Physics2D::OverlapCircleAll(Vector2 center, float radius, int layerMask) {
    return Overlapping(Shape2D::Circle(center, radius), layerMask);
}
Collider2D* Physics2D::OverlapCircle(Vector2 center, float radius, int layerMask) {
    return First(OverlapCircleAll(center, radius, layerMask));
}

std::vector<Collider2D*> Physics2D::OverlapBoxAll(Vector2 center, Vector2 size, float angle, int layerMask) {
    Quaternion q = Quaternion::Euler(0, 0, angle);
    // A size of 4 by 2 gives corners at 2 and 1 from the middle; they are turned there and only
    // then moved to the centre.
    Vector2 h = size * 0.5f;
    std::vector<Vector2> pts;
    for (Vector2 corner : {Vector2{-h.x, -h.y}, Vector2{h.x, -h.y}, Vector2{h.x, h.y}, Vector2{-h.x, h.y}})
        pts.push_back(center + Vector2(q * Vector3(corner)));
    return Overlapping(Shape2D::Polygon(std::move(pts)), layerMask);
}
Collider2D* Physics2D::OverlapBox(Vector2 center, Vector2 size, float angle, int layerMask) {
    return First(OverlapBoxAll(center, size, angle, layerMask));
}

RaycastHit2D Physics2D::Raycast(Vector2 origin, Vector2 direction, float distance, int layerMask) {
    RaycastHit2D best;
    // Normalized so that distances are in world units whatever length the caller's direction has.
    Vector2 dir = direction.normalized();
    if (dir.sqrMagnitude() == 0) {
        Log::Error("Physics2D::Raycast: the direction is zero");
        return best;
    }
    auto* s = System();
    // The negation also turns a NaN distance away.
    if (!s || !(distance >= 0)) return best;
    float bestDistance = distance;
    for (Collider2D* c : s->Colliders()) {
        if (!LayerMask::Contains(layerMask, c->gameObject()->layer)) continue;
        float d = 0;
        Vector2 n;
        // Each cast reaches only as far as the best hit so far: with hits at 6 and then 8, the
        // second is cast with a limit of 6. At equal distance the earlier collider stays; the test
        // of best lets a first hit at exactly the full distance count.
        if (c->WorldShape().Raycast(origin, dir, bestDistance, d, n) && (!best || d < bestDistance)) {
            best = RaycastHit2D{c, origin + dir * d, n, d};
            bestDistance = d;
        }
    }
    return best;
}

}  // namespace Engine

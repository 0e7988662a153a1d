/*
 * Places a 2D collider in the world and keeps it registered with the physics service while it is
 * enabled. The offset is added before the transform applies, so it turns and scales with the
 * object.
 */
#include "engine/physics/Collider2D.h"

#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/Physics2DSystem.h"
#include "engine/physics/Rigidbody2D.h"

namespace Engine {

Vector2 Collider2D::ToWorld(Vector2 local) const {
    Vector3 p(local + offset);
    return transform() ? Vector2(transform()->TransformPoint(p)) : Vector2(p);
}

// A flat box: its depth is the object's z and its thickness 0.
Bounds Collider2D::bounds() const {
    Rect r = WorldShape().BoundingRect();
    float z = transform() ? transform()->position().z : 0.0f;
    return Bounds{Vector3(r.center().x, r.center().y, z), Vector3(r.width, r.height, 0)};
}

Rigidbody2D* Collider2D::attachedRigidbody() const { return GetComponentInParent<Rigidbody2D>(); }

void Collider2D::OnEnable() {
    if (World* w = World::Current()) w->Service<Physics2DSystem>().Register(this);
}

// With no world or no service there is nothing to unregister from.
void Collider2D::OnDisable() {
    if (World* w = World::Current())
        if (auto* s = w->FindService<Physics2DSystem>()) s->Unregister(this);
}

}  // namespace Engine

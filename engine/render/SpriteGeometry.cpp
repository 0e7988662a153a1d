/*
 * Places a sprite's rectangle in the world. LocalRect is the shared basis: WorldBounds carries its
 * corners out to world space, while Contains brings the point into local space, so its test stays
 * exact under rotation.
 */
#include "engine/render/SpriteGeometry.h"

namespace Engine {

Rect SpriteGeometry::LocalRect(const Sprite& sprite) {
    // 200 x 100 pixels at 100 per unit with a centred pivot give x -1, y -0.5, width 2, height 1.
    Vector2 s = sprite.worldSize();
    return Rect{-sprite.pivot.x * s.x, -sprite.pivot.y * s.y, s.x, s.y};
}

Bounds SpriteGeometry::WorldBounds(const Transform& transform, const Sprite& sprite) {
    Rect r = LocalRect(sprite);
    Matrix4x4 m = transform.localToWorldMatrix();
    // Starting from a real corner keeps the world origin out of the box.
    Bounds b{m.MultiplyPoint(Vector3(r.min())), {}};
    for (Vector2 c : {Vector2{r.xMax(), r.yMin()}, r.max(), Vector2{r.xMin(), r.yMax()}}) b.Encapsulate(m.MultiplyPoint(c));
    return b;
}

bool SpriteGeometry::Contains(const Transform& transform, const Sprite& sprite, Vector2 worldPoint) {
    Vector3 local = transform.InverseTransformPoint(Vector3(worldPoint.x, worldPoint.y, transform.position().z));
    Rect r = LocalRect(sprite);
    return local.x >= r.xMin() && local.x <= r.xMax() && local.y >= r.yMin() && local.y <= r.yMax();
}

}  // namespace Engine

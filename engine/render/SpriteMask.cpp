/*
 * Answers through SpriteGeometry when both sprite and transform exist; otherwise nothing is inside
 * and the bounds shrink to the base class's point.
 */
#include "engine/render/SpriteMask.h"

#include "engine/render/SpriteGeometry.h"

namespace Engine {

bool SpriteMask::Contains(Vector2 worldPoint) const {
    return sprite && transform() && SpriteGeometry::Contains(*transform(), *sprite, worldPoint);
}

Bounds SpriteMask::bounds() const {
    return sprite && transform() ? SpriteGeometry::WorldBounds(*transform(), *sprite) : Renderer::bounds();
}

}  // namespace Engine

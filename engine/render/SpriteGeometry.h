#pragma once
// Where a sprite lies in the world for a transform: its rectangle (pixel size over pixelsPerUnit,
// pivot at the transform's origin) through the transform's position, rotation and scale.
#include "engine/core/Transform.h"
#include "engine/render/Bounds.h"
#include "engine/render/Sprite.h"

namespace Engine {

class SpriteGeometry {
public:
    // The sprite's rectangle in the transform's local space.
    static Rect LocalRect(const Sprite& sprite);
    static Bounds WorldBounds(const Transform& transform, const Sprite& sprite);
    static bool Contains(const Transform& transform, const Sprite& sprite, Vector2 worldPoint);
};

}  // namespace Engine

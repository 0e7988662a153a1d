/*
 * Gives renderers without a shape a zero-size box, at the origin without a transform.
 */
#include "engine/render/Renderer.h"

#include "engine/core/Transform.h"

namespace Engine {

Bounds Renderer::bounds() const {
    Transform* t = transform();
    return Bounds{t ? t->position() : Vector3{}, Vector3{}};
}

}  // namespace Engine

/*
 * Gives the circle in world space: a radius of 0.5 under scales 2 and -3 becomes 1.5.
 */
#include "engine/physics/CircleCollider2D.h"

#include "engine/core/Transform.h"

namespace Engine {

Shape2D CircleCollider2D::WorldShape() const {
    Vector3 s = transform() ? transform()->lossyScale() : Vector3::one();
    return Shape2D::Circle(ToWorld({}), radius * std::max(std::fabs(s.x), std::fabs(s.y)));
}

}  // namespace Engine

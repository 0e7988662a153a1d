/*
 * Puts the box, circle and polygon 2D colliders, the 2D body and BoxCollider into
 * ComponentRegistry, one template call per type, so a further physics component needs its own line
 * to join them.
 */
#include "engine/physics/PhysicsComponents.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/PolygonCollider2D.h"
#include "engine/physics/Rigidbody2D.h"

namespace Engine {

void RegisterPhysicsComponents() {
    ComponentRegistry::Register<BoxCollider2D>();
    ComponentRegistry::Register<CircleCollider2D>();
    ComponentRegistry::Register<PolygonCollider2D>();
    ComponentRegistry::Register<Rigidbody2D>();
    ComponentRegistry::Register<BoxCollider>();
}

}  // namespace Engine

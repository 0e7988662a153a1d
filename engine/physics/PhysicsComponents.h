#pragma once
// Registers the physics component types by name for content loading.
namespace Engine {
void RegisterPhysicsComponents();
}

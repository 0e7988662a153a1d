/*
 * Hands the rendering component types to ComponentRegistry in one call, which has to come before
 * content that names them is loaded. Renderer, being a base class, is not among them.
 */
#include "engine/render/RenderComponents.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/render/Camera.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteMask.h"
#include "engine/render/SpriteRenderer.h"

namespace Engine {

void RegisterRenderComponents() {
    ComponentRegistry::Register<Camera>();
    ComponentRegistry::Register<SpriteRenderer>();
    ComponentRegistry::Register<SpriteMask>();
    ComponentRegistry::Register<MeshRenderer>();
    ComponentRegistry::Register<LineRenderer>();
    ComponentRegistry::Register<ParticleSystem>();
}

}  // namespace Engine

/*
 * Decides where a sprite shows. IsVisibleAt runs the cheap checks on the renderer itself first and
 * searches the world for masks only when the sprite interacts with them.
 */
#include "engine/render/SpriteRenderer.h"

#include "engine/core/World.h"
#include "engine/render/SpriteGeometry.h"
#include "engine/render/SpriteMask.h"

namespace Engine {

Bounds SpriteRenderer::bounds() const {
    return sprite && transform() ? SpriteGeometry::WorldBounds(*transform(), *sprite) : Renderer::bounds();
}

bool SpriteRenderer::IsVisibleAt(Vector2 worldPoint) const {
    if (!sprite || !transform() || !isActiveAndEnabled()) return false;
    if (!SpriteGeometry::Contains(*transform(), *sprite, worldPoint)) return false;
    if (maskInteraction == SpriteMaskInteraction::None) return true;
    // Masks add up: one enabled mask over the point is enough. With no world or no mask this stays
    // false, which hides VisibleInsideMask and shows VisibleOutsideMask.
    bool insideMask = false;
    if (World* w = World::Current())
        for (SpriteMask* m : w->FindObjectsOfType<SpriteMask>())
            if (m->enabled() && m->Contains(worldPoint)) insideMask = true;
    return maskInteraction == SpriteMaskInteraction::VisibleInsideMask ? insideMask : !insideMask;
}

}  // namespace Engine

#pragma once
// Draw state of a sprite in the world. Its size in world units is the sprite's pixel size over
// pixelsPerUnit, times the transform's scale.
#include <memory>

#include "engine/render/Renderer.h"
#include "engine/render/Sprite.h"

namespace Engine {

enum class SpriteMaskInteraction { None = 0, VisibleInsideMask = 1, VisibleOutsideMask = 2 };

class SpriteRenderer : public Renderer {
    PQ_COMPONENT(SpriteRenderer)
public:
    std::shared_ptr<Sprite> sprite;
    Color color;
    bool flipX = false;
    bool flipY = false;
    SpriteMaskInteraction maskInteraction = SpriteMaskInteraction::None;

    // The sprite's rectangle in world space (through position, scale and rotation), as an axis-aligned box.
    Bounds bounds() const override;
    // Whether the sprite would show at a world point: inside its bounds and allowed by the sprite masks.
    bool IsVisibleAt(Vector2 worldPoint) const;

    void Reflect(Visitor& v) override {
        Renderer::Reflect(v);
        v.Field("sprite", sprite);
        v.Field("color", color);
        v.Field("flipX", flipX);
        v.Field("flipY", flipY);
        v.Field("maskInteraction", maskInteraction);
    }
};

}  // namespace Engine

PQ_ENUM_NAMES(Engine::SpriteMaskInteraction, {"None", 0}, {"VisibleInsideMask", 1}, {"VisibleOutsideMask", 2});

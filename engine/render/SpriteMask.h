#pragma once
// A sprite-shaped mask: sprite renderers that interact with masks show inside or outside every enabled mask.
#include <memory>

#include "engine/render/Renderer.h"
#include "engine/render/Sprite.h"

namespace Engine {

class SpriteMask : public Renderer {
    PQ_COMPONENT(SpriteMask)
public:
    std::shared_ptr<Sprite> sprite;
    float alphaCutoff = 0.2f;

    // Whether a world point lies inside the mask's sprite rectangle (false without a sprite).
    bool Contains(Vector2 worldPoint) const;
    Bounds bounds() const override;

    void Reflect(Visitor& v) override {
        Renderer::Reflect(v);
        v.Field("sprite", sprite);
        v.Field("alphaCutoff", alphaCutoff);
    }
};

}  // namespace Engine

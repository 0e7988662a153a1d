#pragma once
// A UI element showing a texture as it is (a decoded image or a render target), no sprite needed;
// uvRect picks the part of the texture shown, in 0..1 texture coordinates.
#include <memory>

#include "engine/render/Texture.h"
#include "engine/ui/Graphic.h"

namespace Engine {

class RawImage : public Graphic {
    PQ_COMPONENT(RawImage)
public:
    std::shared_ptr<Texture> texture;
    Rect uvRect{0, 0, 1, 1};

    void Reflect(Visitor& v) override {
        Graphic::Reflect(v);
        v.Field("texture", texture);
        v.Field("uvRect", uvRect);
    }
};

}  // namespace Engine

#pragma once
// A sprite asset: a rectangle of pixels with a pivot, a tint and an optional texture (a file, or
// pixels in memory such as a downloaded image).
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/Asset.h"
#include "engine/core/Math.h"
#include "engine/core/Reflect.h"
#include "engine/render/Texture2D.h"

namespace Engine {

class Sprite : public Asset {
public:
    static constexpr std::string_view kAssetType = "Sprite";
    std::string_view AssetTypeName() const override { return kAssetType; }

    Vector2 size;                    // pixels
    Vector2 pivot{0.5f, 0.5f};       // 0..1 inside the rectangle
    Color color;
    std::string texturePath;         // optional PNG
    std::shared_ptr<Texture2D> texture;  // pixels made or decoded at run time; not part of content
    float pixelsPerUnit = 100;

    // A sprite over the whole texture, sized to it; null without a texture.
    static std::shared_ptr<Sprite> Create(std::shared_ptr<Texture2D> texture, Vector2 pivot = {0.5f, 0.5f},
                                          float pixelsPerUnit = 100) {
        if (!texture) return nullptr;
        auto s = std::make_shared<Sprite>();
        s->size = {float(texture->Width()), float(texture->Height())};
        s->pivot = pivot;
        s->pixelsPerUnit = pixelsPerUnit;
        s->texture = std::move(texture);
        return s;
    }

    // Size in world units (pixels over pixelsPerUnit; pixelsPerUnit <= 0 counts as 1).
    Vector2 worldSize() const { return pixelsPerUnit > 0 ? size / pixelsPerUnit : size; }

    void Reflect(Visitor& v) {
        v.Field("size", size);
        v.Field("pivot", pivot);
        v.Field("color", color);
        v.Field("texturePath", texturePath);
        v.Field("pixelsPerUnit", pixelsPerUnit);
    }
};

}  // namespace Engine

#pragma once
// A sprite asset: a rectangle of pixels with a pivot, a tint and an optional texture file.
#include <string>
#include <string_view>

#include "engine/core/Asset.h"
#include "engine/core/Math.h"
#include "engine/core/Reflect.h"

namespace Engine {

class Sprite : public Asset {
public:
    static constexpr std::string_view kAssetType = "Sprite";
    std::string_view AssetTypeName() const override { return kAssetType; }

    Vector2 size;                    // pixels
    Vector2 pivot{0.5f, 0.5f};       // 0..1 inside the rectangle
    Color color;
    std::string texturePath;         // optional PNG
    float pixelsPerUnit = 100;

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

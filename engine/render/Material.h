#pragma once
// A material asset: the shader a surface draws with, its tint and an optional texture. The
// headless build draws nothing; content and tests read which material a surface carries.
// Described by "<path>.material.json" under Resources:
//   {"shader": "Unlit/Transparent", "color": {"r": 1, "g": 1, "b": 1, "a": 1}, "texturePath": ""}
#include <string>
#include <string_view>

#include "engine/core/Asset.h"
#include "engine/core/Math.h"
#include "engine/core/Reflect.h"

namespace Engine {

class Material : public Asset {
public:
    static constexpr std::string_view kAssetType = "Material";
    std::string_view AssetTypeName() const override { return kAssetType; }

    std::string shader;
    Color color = Color::white();
    std::string texturePath;  // optional PNG

    void Reflect(Visitor& v) {
        v.Field("shader", shader);
        v.Field("color", color);
        v.Field("texturePath", texturePath);
    }
};

}  // namespace Engine

#pragma once
// A material: the headless build keeps its name (that of its file, "<path>.material.json") and
// whether it draws in grey (the look of a control that is switched off).
#include <string_view>

#include "engine/core/Asset.h"
#include "engine/core/Reflect.h"

namespace Engine {

class Material : public Asset {
public:
    static constexpr std::string_view kAssetType = "Material";
    std::string_view AssetTypeName() const override { return kAssetType; }

    bool grayscale = false;

    void Reflect(Visitor& v) {
        v.Field("grayscale", grayscale);
    }
};

}  // namespace Engine

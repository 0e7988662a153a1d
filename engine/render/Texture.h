#pragma once
// Base of the textures a UI image or a sprite can show (decoded images, render targets).
#include <string_view>

#include "engine/core/Asset.h"

namespace Engine {

class Texture : public Asset {
public:
    static constexpr std::string_view kAssetType = "Texture";
    std::string_view AssetTypeName() const override { return kAssetType; }

    // Size in pixels.
    virtual int Width() const = 0;
    virtual int Height() const = 0;
};

}  // namespace Engine

#pragma once
// An off-screen target's size and whether it is allocated; nothing is drawn into it headless.
#include <string_view>

#include "engine/render/Texture.h"

namespace Engine {

class RenderTexture : public Texture {
public:
    static constexpr std::string_view kAssetType = "RenderTexture";
    std::string_view AssetTypeName() const override { return kAssetType; }

    RenderTexture() = default;
    RenderTexture(int w, int h, int d = 24) : width(w), height(h), depth(d) {}

    int width = 256;
    int height = 256;
    int depth = 24;  // depth buffer bits: 0, 16, 24 or 32

    int Width() const override { return width; }
    int Height() const override { return height; }

    // False with an error log for a non-positive size or an unsupported depth.
    bool Create();
    void Release() { _created = false; }
    bool IsCreated() const { return _created; }

private:
    bool _created = false;
};

}  // namespace Engine

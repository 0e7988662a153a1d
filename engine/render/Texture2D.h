#pragma once
// An image in memory: RGBA32 pixels, rows from the bottom (pixel 0, 0 is the bottom-left corner,
// as screen points are). LoadImage decodes PNG and JPEG bytes, such as downloaded files.
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "engine/render/Color32.h"
#include "engine/render/Texture.h"

namespace Engine {

class Texture2D : public Texture {
public:
    static constexpr std::string_view kAssetType = "Texture2D";
    std::string_view AssetTypeName() const override { return kAssetType; }

    // Bounds on a size, checked before any pixel memory is taken.
    static constexpr int kMaxSide = 16384;
    static constexpr int64_t kMaxPixels = int64_t(8192) * 8192;

    // Transparent black pixels. Throws std::invalid_argument for a size outside the bounds.
    Texture2D(int width, int height);

    int Width() const override { return _width; }
    int Height() const override { return _height; }

    // A point outside reads the nearest edge pixel.
    Color32 GetPixel(int x, int y) const;
    // A point outside the texture has no pixel to take the colour; it is ignored.
    void SetPixel(int x, int y, Color32 color);
    // Width x Height pixels, row by row from the bottom.
    std::span<const Color32> GetPixels32() const { return _pixels; }

    // Replaces size and pixels with the decoded PNG or JPEG image. Anything else, a truncated or
    // corrupt file, or an image beyond the size bounds, leaves the texture as it was and answers
    // false with an error log. maxPixels is the caller's bound on the image (at most kMaxPixels):
    // bytes from outside may declare any size in a few bytes, and the size is checked from the
    // header, before the pixels are allocated.
    bool LoadImage(std::span<const uint8_t> data, int64_t maxPixels = kMaxPixels);

    // Whether a size is within the bounds (and maxPixels); the reason in error otherwise.
    static bool IsValidSize(int64_t width, int64_t height, std::string* error = nullptr,
                            int64_t maxPixels = kMaxPixels);

private:
    int _width;
    int _height;
    std::vector<Color32> _pixels;
};

}  // namespace Engine

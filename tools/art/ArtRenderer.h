#pragma once
// Draws a sprite description into RGBA pixels and encodes them as PNG. Shapes are measured by
// their signed distance to each pixel's centre, so every edge is anti-aliased over one pixel; a
// shadow fades over its blur radius on either side of the shape's edge, offset as asked. Layers
// are composited over one another in order (source over), in the image's own colour values.
// The same description gives the same pixels and the same PNG bytes on every run.
#include <cstdint>
#include <string>
#include <vector>

#include "tools/art/ArtDescription.h"

namespace Tools::Art {

struct Image {
    int Width = 0, Height = 0;
    std::vector<uint8_t> Pixels;  // RGBA, 8 bits a channel, top row first

    Rgba At(int x, int y) const {
        const size_t i = (static_cast<size_t>(y) * static_cast<size_t>(Width) + static_cast<size_t>(x)) * 4;
        return {Pixels[i], Pixels[i + 1], Pixels[i + 2], Pixels[i + 3]};
    }
};

class ArtRenderer {
public:
    ArtRenderer() = delete;

    static Image Render(const ArtDescription& description);
    // PNG bytes (8-bit RGBA, no time stamp); empty with the reason in error when libpng fails.
    static std::vector<uint8_t> EncodePng(const Image& image, std::string& error);
};

}  // namespace Tools::Art

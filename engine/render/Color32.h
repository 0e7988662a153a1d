#pragma once
// A colour of four 8-bit channels, the pixel format of textures.
#include <cstdint>

#include "engine/core/Math.h"

namespace Engine {

struct Color32 {
    uint8_t r = 0, g = 0, b = 0, a = 0;

    Color ToColor() const { return {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f}; }
    // Each channel clamped to 0..1 and rounded.
    static Color32 FromColor(Color c) {
        auto q = [](float v) { return static_cast<uint8_t>(Mathf::Clamp01(v) * 255.0f + 0.5f); };
        return {q(c.r), q(c.g), q(c.b), q(c.a)};
    }
    friend bool operator==(Color32, Color32) = default;
};

}  // namespace Engine

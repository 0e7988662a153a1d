#pragma once
// The alpha stamp a scratch surface erases with: width x height bytes, row by row, where 0
// leaves the cover and 255 erases it fully.
#include <cstdint>
#include <span>
#include <vector>

namespace Engine {

class ScratchBrush {
public:
    static constexpr int MaxSize = 4096;

    // Copies an alpha image. Throws std::invalid_argument when a side is outside 1..MaxSize
    // or alpha does not hold exactly width x height bytes.
    static ScratchBrush FromAlpha(int width, int height, std::span<const uint8_t> alpha);
    // A soft round brush: fully erasing out to half its radius, then fading smoothly to
    // nothing at the rim. Throws std::invalid_argument unless 1 <= diameter <= MaxSize.
    static ScratchBrush SoftRound(int diameter);

    // This brush at factor times its size (each side rounded, at least 1): a round brush is
    // drawn again at the new diameter, an image is resampled bilinearly. Throws
    // std::invalid_argument for a factor that is not finite and positive or a result larger
    // than MaxSize.
    ScratchBrush Scaled(float factor) const;

    int Width() const { return _width; }
    int Height() const { return _height; }
    std::span<const uint8_t> Alpha() const { return _alpha; }
    // 0 outside the brush.
    uint8_t At(int x, int y) const;

private:
    ScratchBrush(int width, int height, std::vector<uint8_t> alpha, int roundDiameter)
        : _width(width), _height(height), _roundDiameter(roundDiameter), _alpha(std::move(alpha)) {}

    int _width;
    int _height;
    int _roundDiameter;  // 0 for an image brush
    std::vector<uint8_t> _alpha;
};

}  // namespace Engine

/*
 * Builds brush shapes as row-major grids of alpha bytes, from given bytes or as a computed soft
 * disc, and makes resized copies of them. Sides are checked before any grid is allocated. The last
 * constructor argument is the diameter for a round brush and 0 for others; Scaled uses that
 * distinction to choose between redrawing and resampling.
 */
#include "engine/scratch/ScratchBrush.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>

namespace Engine {
namespace {

// Takes a double so that Scaled can check a size before casting it to int, where a huge value
// would not fit. The negated test also rejects NaN.
void CheckSide(double side, const char* what) {
    if (!(side >= 1 && side <= ScratchBrush::MaxSize))
        throw std::invalid_argument(std::string("ScratchBrush: ") + what + " must be 1 to " +
                                    std::to_string(ScratchBrush::MaxSize));
}

}  // namespace

ScratchBrush ScratchBrush::FromAlpha(int width, int height, std::span<const uint8_t> alpha) {
    CheckSide(width, "width");
    CheckSide(height, "height");
    if (alpha.size() != static_cast<size_t>(width) * static_cast<size_t>(height))
        throw std::invalid_argument("ScratchBrush: alpha must hold width x height bytes");
    return ScratchBrush(width, height, std::vector<uint8_t>(alpha.begin(), alpha.end()), 0);
}

ScratchBrush ScratchBrush::SoftRound(int diameter) {
    CheckSide(diameter, "diameter");
    const auto d = static_cast<size_t>(diameter);
    std::vector<uint8_t> alpha(d * d);
    const double radius = diameter / 2.0;
    for (size_t y = 0; y < d; ++y) {
        for (size_t x = 0; x < d; ++x) {
            // Distances run from the pixel's centre, hence the 0.5, which keeps the disc symmetric
            // for odd and even diameters.
            const double dx = static_cast<double>(x) + 0.5 - radius;
            const double dy = static_cast<double>(y) + 0.5 - radius;
            const double r = std::sqrt(dx * dx + dy * dy) / radius;
            double a = 0;
            if (r <= 0.5) {
                a = 1;
            } else if (r < 1) {
                // Full alpha reaches half the radius, then a smoothstep falls to 0 at the rim: r
                // 0.75 gives t 0.5, a 0.5 and a stored 128.
                const double t = (1 - r) / 0.5;
                a = t * t * (3 - 2 * t);
            }
            alpha[y * d + x] = static_cast<uint8_t>(std::lround(a * 255));
        }
    }
    return ScratchBrush(diameter, diameter, std::move(alpha), diameter);
}

ScratchBrush ScratchBrush::Scaled(float factor) const {
    if (!std::isfinite(factor) || factor <= 0) throw std::invalid_argument("ScratchBrush: scale must be > 0");
    // A small factor still leaves one pixel: width 3 at 0.1 rounds to 0 and is raised to 1.
    const double w = std::max(1.0, std::round(_width * static_cast<double>(factor)));
    const double h = std::max(1.0, std::round(_height * static_cast<double>(factor)));
    CheckSide(w, "scaled width");
    CheckSide(h, "scaled height");
    // Redrawing the disc avoids resampling blur. Round brushes are square, so w alone gives the
    // diameter.
    if (_roundDiameter > 0) return SoftRound(static_cast<int>(w));

    const int sw = static_cast<int>(w);
    const int sh = static_cast<int>(h);
    std::vector<uint8_t> alpha(static_cast<size_t>(sw) * static_cast<size_t>(sh));
    // Sample the source at each target pixel's centre.
    const double fx = static_cast<double>(_width) / sw;
    const double fy = static_cast<double>(_height) / sh;
    for (int y = 0; y < sh; ++y) {
        // The clamp holds samples within the edge pixels' centres, so At's zero outside the grid
        // never darkens the border. Shrinking 4 rows to 2 samples at 0.5 and 2.5, averaging rows 0
        // and 1, then 2 and 3.
        const double sy = std::clamp((y + 0.5) * fy - 0.5, 0.0, _height - 1.0);
        const int y0 = static_cast<int>(sy);
        const int y1 = std::min(y0 + 1, _height - 1);
        const double ty = sy - y0;
        for (int x = 0; x < sw; ++x) {
            const double sx = std::clamp((x + 0.5) * fx - 0.5, 0.0, _width - 1.0);
            const int x0 = static_cast<int>(sx);
            const int x1 = std::min(x0 + 1, _width - 1);
            const double tx = sx - x0;
            const double top = At(x0, y0) * (1 - tx) + At(x1, y0) * tx;
            const double bottom = At(x0, y1) * (1 - tx) + At(x1, y1) * tx;
            alpha[static_cast<size_t>(y) * static_cast<size_t>(sw) + static_cast<size_t>(x)] =
                static_cast<uint8_t>(std::lround(top * (1 - ty) + bottom * ty));
        }
    }
    return ScratchBrush(sw, sh, std::move(alpha), 0);
}

// Outside the grid the brush is fully transparent, so callers may pass any coordinates.
uint8_t ScratchBrush::At(int x, int y) const {
    if (x < 0 || y < 0 || x >= _width || y >= _height) return 0;
    return _alpha[static_cast<size_t>(y) * static_cast<size_t>(_width) + static_cast<size_t>(x)];
}

}  // namespace Engine

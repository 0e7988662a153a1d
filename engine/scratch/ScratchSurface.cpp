/*
 * Erases a byte mask by pressing a brush stamp into it, singly, along a line or along a stroke.
 * Walk spaces the stamps over a segment, and StampAt clips each one and hands its rows to
 * RaiseRow, whose gain goes into the running sum. The mask and that sum must change together, or
 * the erased fraction drifts. The scaled stamp is likewise kept in step with the brush and its
 * scale, so stamping does no resampling.
 */
#include "engine/scratch/ScratchSurface.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>

namespace Engine {
namespace {

void CheckFinite(double x, double y) {
    if (!std::isfinite(x) || !std::isfinite(y))
        throw std::invalid_argument("ScratchSurface: stamp position must be finite");
}

// The part [t0, t1] of the segment p + t * d (t in 0..1) inside the box; false when none.
bool Clip(double px, double py, double dx, double dy, double minX, double minY, double maxX, double maxY,
          double& t0, double& t1) {
    // Each pass tests one box edge: left, right, top, bottom. p is the speed towards the edge and
    // q the distance to it, so q / p is where the line crosses; a negative p means entering and
    // raises t0, a positive one leaving and lowers t1.
    t0 = 0;
    t1 = 1;
    const double p[] = {-dx, dx, -dy, dy};
    const double q[] = {px - minX, maxX - px, py - minY, maxY - py};
    for (int i = 0; i < 4; ++i) {
        if (p[i] == 0) {
            if (q[i] < 0) return false;
            continue;
        }
        const double r = q[i] / p[i];
        if (p[i] < 0)
            t0 = std::max(t0, r);
        else
            t1 = std::min(t1, r);
    }
    return t0 <= t1;
}

// Raises each mask byte to the brush byte and returns the total rise. Fixed 16-byte blocks
// over non-aliasing pointers let the compiler vectorise this at -O2.
uint32_t RaiseRow(uint8_t* __restrict row, const uint8_t* __restrict brush, size_t count) {
    uint32_t gain = 0;  // at most 255 x ScratchBrush::MaxSize
    size_t i = 0;
    for (; i + 16 <= count; i += 16) {
        // Sixteen rises of at most 255 make 4080, which fits 16 bits.
        uint16_t block = 0;
        for (size_t j = 0; j < 16; ++j) {
            const uint8_t old = row[i + j];
            const uint8_t now = std::max(old, brush[i + j]);
            block = static_cast<uint16_t>(block + (now - old));
            row[i + j] = now;
        }
        gain += block;
    }
    for (; i < count; ++i) {
        const uint8_t old = row[i];
        const uint8_t now = std::max(old, brush[i]);
        gain += static_cast<uint32_t>(now - old);
        row[i] = now;
    }
    return gain;
}

}  // namespace

ScratchSurface::ScratchSurface(int width, int height)
    : _width(width), _height(height), _brush(ScratchBrush::SoftRound(DefaultBrushDiameter)), _stamp(_brush) {
    if (width < 1 || height < 1 || width > MaxSide || height > MaxSide)
        throw std::invalid_argument("ScratchSurface: sides must be 1 to " + std::to_string(MaxSide));
    _mask.assign(static_cast<size_t>(width) * static_cast<size_t>(height), 0);
}

uint8_t ScratchSurface::At(int x, int y) const {
    if (x < 0 || y < 0 || x >= _width || y >= _height)
        throw std::out_of_range("ScratchSurface: pixel outside the mask");
    return _mask[static_cast<size_t>(y) * static_cast<size_t>(_width) + static_cast<size_t>(x)];
}

void ScratchSurface::SetBrush(const ScratchBrush& brush) {
    // Scaled first, since it may throw and must then leave both members alone. It also reads brush
    // before _brush or _stamp, which brush may refer to, is replaced.
    ScratchBrush scaled = brush.Scaled(_scale);
    _brush = brush;
    _stamp = std::move(scaled);
}

void ScratchSurface::SetBrushScale(float factor) {
    _stamp = _brush.Scaled(factor);
    _scale = factor;
}

void ScratchSurface::SetSpacing(float fraction) {
    // Negated so that NaN, which fails both comparisons, is refused too.
    if (!(fraction >= MinSpacing && fraction <= 1.0f))
        throw std::invalid_argument("ScratchSurface: spacing must be 0.01 to 1 of the brush");
    _spacing = fraction;
}

double ScratchSurface::SpacingPixels() const {
    // The default 0.25 with a 32-pixel stamp gives 8 pixels. Both factors are above zero, so Walk
    // can divide by the result.
    return _spacing * static_cast<double>(std::min(_stamp.Width(), _stamp.Height()));
}

void ScratchSurface::Stamp(float x, float y) {
    CheckFinite(x, y);
    StampAt(x, y);
}

void ScratchSurface::StampAt(double x, double y) {
    const int bw = _stamp.Width();
    const int bh = _stamp.Height();
    // A 32-pixel stamp at x = 10 gets left = floor(-5.5) = -6 and covers pixels -6 to 25, centred
    // on 10.
    const double left = std::floor(x - bw / 2.0 + 0.5);
    const double top = std::floor(y - bh / 2.0 + 0.5);
    // Tested as doubles, because converting one outside int's range is undefined.
    if (left >= _width || top >= _height || left + bw <= 0 || top + bh <= 0) return;
    const int l = static_cast<int>(left);
    const int t = static_cast<int>(top);
    const int x0 = std::max(0, l);
    const int x1 = std::min(_width, l + bw);
    const int y0 = std::max(0, t);
    const int y1 = std::min(_height, t + bh);
    const uint8_t* brush = _stamp.Alpha().data();
    const auto count = static_cast<size_t>(x1 - x0);
    uint64_t gained = 0;
    for (int y = y0; y < y1; ++y) {
        uint8_t* row =
            _mask.data() + static_cast<size_t>(y) * static_cast<size_t>(_width) + static_cast<size_t>(x0);
        const uint8_t* b =
            brush + static_cast<size_t>(y - t) * static_cast<size_t>(bw) + static_cast<size_t>(x0 - l);
        gained += RaiseRow(row, b, count);
    }
    _sum += gained;
}

void ScratchSurface::Walk(double fromX, double fromY, double toX, double toY, double& sinceStamp) {
    const double dx = toX - fromX;
    const double dy = toY - fromY;
    const double length = std::sqrt(dx * dx + dy * dy);
    if (length == 0) return;
    const double spacing = SpacingPixels();
    // Distance to the next stamp; zero when the spacing shrank since the last one.
    const double first = std::max(0.0, spacing - sinceStamp);
    if (first > length) {
        sinceStamp += length;
        return;
    }
    // With spacing 8, length 20 and sinceStamp 3, first is 5 and lastIndex 1: stamps fall at 5 and
    // 13, and 7 is carried on.
    const double lastIndex = std::floor((length - first) / spacing);
    // Set before the clipping below may return, so a stretch outside the mask still keeps the
    // rhythm.
    sinceStamp = length - (first + lastIndex * spacing);
    // Stamps beyond the brush's reach of the mask change nothing: skip them, so a line to a
    // far-away point costs no more than one across the mask.
    const double bw = _stamp.Width();
    const double bh = _stamp.Height();
    double t0 = 0;
    double t1 = 0;
    if (!Clip(fromX, fromY, dx, dy, -bw, -bh, _width + bw, _height + bh, t0, t1)) return;
    // Turns the clipped range back into stamp indexes, rounding inwards; they still count from the
    // segment's start, so clipping shifts no stamp.
    const double begin = std::max(0.0, std::ceil((t0 * length - first) / spacing));
    const double end = std::min(lastIndex, std::floor((t1 * length - first) / spacing));
    for (double k = begin; k <= end; ++k) {
        const double s = (first + k * spacing) / length;
        StampAt(fromX + dx * s, fromY + dy * s);
    }
}

void ScratchSurface::StampLine(float fromX, float fromY, float toX, float toY) {
    CheckFinite(fromX, fromY);
    CheckFinite(toX, toY);
    StampAt(fromX, fromY);
    double since = 0;
    Walk(fromX, fromY, toX, toY, since);
    // Above zero only when the walk stopped short of the end: 20 pixels at spacing 8 stamp 0, 8
    // and 16, then 20; 16 pixels need no extra stamp.
    if (since > 0) StampAt(toX, toY);
}

void ScratchSurface::BeginStroke(float x, float y) {
    // Checked before EndStroke, so a bad position leaves an open stroke as it was.
    CheckFinite(x, y);
    EndStroke();
    StampAt(x, y);
    _stroke = {true, x, y, 0};
}

void ScratchSurface::StrokeTo(float x, float y) {
    if (!_stroke.Active) {
        BeginStroke(x, y);
        return;
    }
    CheckFinite(x, y);
    Walk(_stroke.X, _stroke.Y, x, y, _stroke.SinceStamp);
    _stroke.X = x;
    _stroke.Y = y;
}

void ScratchSurface::EndStroke() {
    if (_stroke.Active && _stroke.SinceStamp > 0) StampAt(_stroke.X, _stroke.Y);
    _stroke = {};
}

void ScratchSurface::Fill() {
    std::fill(_mask.begin(), _mask.end(), uint8_t{255});
    // Reaches 17,112,760,320 at 8192 x 8192, hence the 64-bit sum.
    _sum = static_cast<uint64_t>(_mask.size()) * 255;
}

void ScratchSurface::Clear() {
    std::fill(_mask.begin(), _mask.end(), uint8_t{0});
    _sum = 0;
}

double ScratchSurface::ErasedFraction() const {
    return static_cast<double>(_sum) / (255.0 * static_cast<double>(_mask.size()));
}

}  // namespace Engine

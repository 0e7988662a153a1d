#pragma once
// A scratch-off surface on the CPU: a mask over a cover, erased by brush stamps.
//
// The mask holds one byte per texture pixel, row by row (index y * Width() + x): 0 is cover
// intact, 255 fully erased. A stamp raises each pixel it covers to the brush's alpha there
// (the larger of the two wins), so stamping the same spot again changes nothing and a
// stroke looks the same whatever its stamp spacing. Stamps clip at the mask edges.
//
// Positions are in mask pixels: pixel (x, y) spans [x, x+1) x [y, y+1). A stamp at (px, py)
// puts the brush's centre as near that point as whole pixels allow.
//
// ErasedFraction() is kept up to date as stamps land: each stamp adds the change of every
// pixel it touches to a running sum, so the cost of a stamp is the brush's area, never the
// mask's, and the fraction equals a full recount exactly.
#include <cstdint>
#include <span>
#include <vector>

#include "engine/scratch/ScratchBrush.h"

namespace Engine {

class ScratchSurface {
public:
    static constexpr int MaxSide = 8192;
    static constexpr int DefaultBrushDiameter = 32;
    static constexpr float DefaultSpacing = 0.25f;
    static constexpr float MinSpacing = 0.01f;

    // All covered, with a soft round brush of DefaultBrushDiameter. Throws
    // std::invalid_argument unless both sides are 1..MaxSide.
    ScratchSurface(int width, int height);

    int Width() const { return _width; }
    int Height() const { return _height; }
    std::span<const uint8_t> Mask() const { return _mask; }
    // Throws std::out_of_range outside the mask.
    uint8_t At(int x, int y) const;

    // The brush before scaling; stamps use Brush().Scaled(BrushScale()). Both setters throw
    // like ScratchBrush::Scaled when the scaled brush would be invalid (nothing changes then).
    void SetBrush(const ScratchBrush& brush);
    void SetBrushScale(float factor);
    const ScratchBrush& Brush() const { return _brush; }
    float BrushScale() const { return _scale; }
    const ScratchBrush& ScaledBrush() const { return _stamp; }
    // Distance between the stamps of a line, as a fraction of the stamp's smaller side.
    // Throws std::invalid_argument outside MinSpacing..1.
    void SetSpacing(float fraction);
    float Spacing() const { return _spacing; }

    // Throws std::invalid_argument for a position that is not finite.
    void Stamp(float x, float y);
    // Stamps at from, along the line and at to.
    void StampLine(float fromX, float fromY, float toX, float toY);
    // A stroke through successive pointer positions: the spacing carries over from one
    // segment to the next, and EndStroke stamps the last position if the walk stopped short.
    // BeginStroke ends a stroke that is still open.
    void BeginStroke(float x, float y);
    void StrokeTo(float x, float y);  // begins a stroke when none is open
    void EndStroke();
    bool InStroke() const { return _stroke.Active; }

    void Fill();   // all erased
    void Clear();  // all covered

    // Sum of the mask values over 255 x Width() x Height(), in [0, 1].
    double ErasedFraction() const;
    uint64_t ErasedSum() const { return _sum; }

private:
    struct Stroke {
        bool Active = false;
        double X = 0;
        double Y = 0;
        double SinceStamp = 0;  // distance walked since the last stamp
    };

    void StampAt(double x, double y);
    // Walks from -> to stamping every spacing, starting sinceStamp into the rhythm.
    void Walk(double fromX, double fromY, double toX, double toY, double& sinceStamp);
    double SpacingPixels() const;

    int _width;
    int _height;
    std::vector<uint8_t> _mask;
    uint64_t _sum = 0;
    ScratchBrush _brush;
    ScratchBrush _stamp;
    float _scale = 1.0f;
    float _spacing = DefaultSpacing;
    Stroke _stroke;
};

}  // namespace Engine

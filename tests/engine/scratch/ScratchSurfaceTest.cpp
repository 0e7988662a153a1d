/*
 * Checks a mask of one byte per pixel onto which brushes are stamped singly, along lines or in
 * strokes. A pixel keeps the strongest alpha it has received, and the surface reports a sum and
 * fraction of what is erased. The tests hold those figures against a full recount of the mask,
 * since a stamp that is clipped or overlaps an earlier one could easily miscount. Others pin down
 * where a brush lands, how stamps are spaced and which arguments are refused.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <numeric>
#include <random>
#include <stdexcept>
#include <vector>

#include "engine/scratch/ScratchSurface.h"

namespace Engine {
namespace {

// The independent count that ErasedSum is held to. The uint64_t start value matters, because
// std::accumulate adds in the type of its initial value.
uint64_t Recount(const ScratchSurface& s) {
    return std::accumulate(s.Mask().begin(), s.Mask().end(), uint64_t{0});
}

// A fully erased pixel counts 255, so 64 such pixels out of 256 give exactly 0.25, and partial
// alpha counts in proportion.
double RecountFraction(const ScratchSurface& s) {
    return static_cast<double>(Recount(s)) / (255.0 * static_cast<double>(s.Mask().size()));
}

// A hard-edged brush of uniform alpha, so the expected sum of an unclipped stamp on a clear mask
// is simply area times alpha.
ScratchBrush Solid(int width, int height, uint8_t alpha = 255) {
    const std::vector<uint8_t> pixels(static_cast<size_t>(width * height), alpha);
    return ScratchBrush::FromAlpha(width, height, pixels);
}

// A 16 x 16 surface with a hard 8 x 8 brush.
class ScratchSurfaceTest : public ::testing::Test {
protected:
    ScratchSurface surface{16, 16};
    void SetUp() override { surface.SetBrush(Solid(8, 8)); }

    // Counts only fully erased pixels; any partial alpha is left out.
    int ErasedPixels() const {
        int n = 0;
        for (uint8_t a : surface.Mask()) n += a == 255;
        return n;
    }
};

// A fixed seed makes a failing run repeatable. Positions run from -40 to 140 on a 97 x 61 mask, so
// stamps land inside, across the edges and wholly outside.
TEST(ScratchSurface, IncrementalFractionEqualsAFullRecountExactly) {
    std::mt19937 rng(1234);
    std::uniform_real_distribution<float> pos(-40.0f, 140.0f);
    std::uniform_int_distribution<int> side(1, 24);
    ScratchSurface surface(97, 61);  // odd sides, so edge clipping is uneven
    for (int round = 0; round < 60; ++round) {
        // A new brush every ten rounds: soft round at 0, 20 and 40, random alpha at 10, 30 and 50.
        // The scale is 0.5, 1, 1.5 or 2.
        if (round % 10 == 0) {
            const int w = side(rng);
            const int h = side(rng);
            std::vector<uint8_t> alpha(static_cast<size_t>(w * h));
            for (auto& a : alpha) a = static_cast<uint8_t>(rng() % 256);
            surface.SetBrush(round % 20 == 0 ? ScratchBrush::SoftRound(w)
                                             : ScratchBrush::FromAlpha(w, h, alpha));
            surface.SetBrushScale(0.5f + static_cast<float>(rng() % 4) * 0.5f);
        }
        switch (round % 3) {
            case 0:
                surface.Stamp(pos(rng), pos(rng));
                break;
            case 1:
                surface.StampLine(pos(rng), pos(rng), pos(rng), pos(rng));
                break;
            default:
                surface.BeginStroke(pos(rng), pos(rng));
                for (int i = 0; i < 5; ++i) surface.StrokeTo(pos(rng), pos(rng));
                surface.EndStroke();
        }
        // Compared after each round, so a mismatch is reported at the round that caused it. The
        // fraction is compared exactly, with no tolerance for rounding.
        ASSERT_EQ(surface.ErasedSum(), Recount(surface)) << "after round " << round;
        ASSERT_EQ(surface.ErasedFraction(), RecountFraction(surface)) << "after round " << round;
    }
    // An untouched or a full mask would make the comparisons above prove little, so the run must
    // end between the two.
    EXPECT_GT(surface.ErasedFraction(), 0.0);
    EXPECT_LT(surface.ErasedFraction(), 1.0);
}

// The brush's left edge is x - 4 rounded to a whole pixel. At x = -3.4 that is -7, so columns -7
// to 0 leave one column of 8 pixels on the mask; at -4.6 it is -9 and nothing lands. At 20.4 the
// edge falls on 16, just past the last column.
TEST_F(ScratchSurfaceTest, StampsClipAtEveryEdge) {
    const struct {
        float X, Y;
        int Erased;  // pixels of the 8 x 8 brush left on the mask
    } rows[] = {
        {8, 8, 64},  {0, 0, 16},    {16, 16, 16},  {0, 8, 32},    {16, 8, 32},  {8, 0, 32},
        {8, 16, 32}, {-3.4f, 8, 8}, {-4.6f, 8, 0}, {20.4f, 8, 0}, {1e9f, 8, 0}, {8, -1e9f, 0},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(std::to_string(row.X) + "," + std::to_string(row.Y));
        surface.Clear();
        surface.Stamp(row.X, row.Y);
        EXPECT_EQ(ErasedPixels(), row.Erased);
        EXPECT_EQ(surface.ErasedSum(), Recount(surface));
    }
    surface.SetBrush(Solid(40, 40));  // larger than the mask on every side
    surface.Stamp(8, 8);
    EXPECT_EQ(surface.ErasedFraction(), 1.0);
}

TEST_F(ScratchSurfaceTest, BrushLandsCentredAndUpright) {
    // Rows 10 20 30 / 40 50 60, centred on pixel (5, 3).
    const std::vector<uint8_t> alpha = {10, 20, 30, 40, 50, 60};
    surface.SetBrush(ScratchBrush::FromAlpha(3, 2, alpha));
    // The left edge is 5.5 - 1.5 = 4 and the top is 3.2 - 1 = 2.2, which rounds to row 2. Six
    // different values make a flipped or transposed brush show up.
    surface.Stamp(5.5f, 3.2f);
    EXPECT_EQ(surface.At(4, 2), 10);
    EXPECT_EQ(surface.At(6, 2), 30);
    EXPECT_EQ(surface.At(4, 3), 40);
    EXPECT_EQ(surface.At(6, 3), 60);
    EXPECT_EQ(ErasedPixels(), 0);
    EXPECT_EQ(surface.ErasedSum(), 210u);
}

// Repeated stamps take the maximum and do not add up, so going over the same place twice erases no
// more.
TEST_F(ScratchSurfaceTest, StampsKeepTheStrongerAlpha) {
    surface.SetBrush(Solid(4, 4, 100));
    surface.Stamp(8, 8);
    surface.Stamp(8, 8);
    EXPECT_EQ(surface.ErasedSum(), 16u * 100);
    surface.SetBrush(Solid(4, 4, 40));
    surface.Stamp(8, 8);  // weaker: no change
    EXPECT_EQ(surface.ErasedSum(), 16u * 100);
    surface.SetBrush(Solid(4, 4, 200));
    // Moves the brush from columns 6 to 9 to columns 7 to 10. Column 6 keeps its 4 pixels at 100
    // and 16 pixels become 200, which gives 400 + 3200.
    surface.Stamp(9, 8);  // overlaps 12 of the 16 pixels
    EXPECT_EQ(surface.ErasedSum(), 4u * 100 + 16u * 200);
}

// Fill and Clear rewrite the whole mask, so the sum must follow: a stamp on a full mask adds
// nothing, and one after Clear counts from zero again.
TEST_F(ScratchSurfaceTest, FillAndClear) {
    surface.Stamp(8, 8);
    surface.Fill();
    EXPECT_EQ(surface.ErasedFraction(), 1.0);
    EXPECT_EQ(Recount(surface), 255u * 256);
    surface.Stamp(3, 3);
    EXPECT_EQ(surface.ErasedFraction(), 1.0);
    surface.Clear();
    EXPECT_EQ(surface.ErasedFraction(), 0.0);
    EXPECT_EQ(Recount(surface), 0u);
    surface.Stamp(8, 8);
    EXPECT_EQ(surface.ErasedFraction(), 64.0 / 256.0);
}

TEST(ScratchSurface, LinesLeaveNoGaps) {
    ScratchSurface surface(200, 8);
    surface.SetBrush(Solid(4, 4));
    surface.SetSpacing(1.0f);  // widest allowed: stamps a whole brush apart
    // Steps of 4 px from x = 2 reach 194, which covers up to column 195. Columns 196 to 199 are
    // erased only if the line also stamps at its end, where 197.6 - 2 rounds to 196.
    surface.StampLine(2, 2, 197.6f, 2);
    for (int x = 0; x < 200; ++x)
        for (int y = 0; y < 4; ++y) ASSERT_EQ(surface.At(x, y), 255) << x << "," << y;
    EXPECT_EQ(surface.ErasedSum(), 255u * 200 * 4);
}

// The distance left over from one move must count towards the next, or the stroke would differ
// from the single line. 200 moves of 0.25 px end at x = 52, so the 4 px brush covers columns 0 to
// 53, 54 in all, over 4 rows.
TEST(ScratchSurface, StrokeCarriesTheSpacingAcrossShortSegments) {
    // Quarter-pixel moves, each shorter than the 1 px spacing, must still erase a line.
    ScratchSurface stroked(64, 8);
    ScratchSurface lined(64, 8);
    for (ScratchSurface* s : {&stroked, &lined}) s->SetBrush(Solid(4, 4));
    stroked.BeginStroke(2, 4);
    for (int i = 1; i <= 200; ++i) stroked.StrokeTo(2 + i * 0.25f, 4);
    stroked.EndStroke();
    lined.StampLine(2, 4, 52, 4);
    EXPECT_EQ(std::vector<uint8_t>(stroked.Mask().begin(), stroked.Mask().end()),
              std::vector<uint8_t>(lined.Mask().begin(), lined.Mask().end()));
    EXPECT_EQ(stroked.ErasedSum(), 255u * 54 * 4);
    EXPECT_FALSE(stroked.InStroke());
}

TEST(ScratchSurface, FarEndpointsCostNoMoreThanTheMask) {
    // The same ray, once to a point a million pixels away: stamps off the mask are skipped,
    // and the ones on it land where they would for a short line.
    ScratchSurface far(64, 64);
    ScratchSurface near(64, 64);
    far.StampLine(0, 0, 1e6f, 1e6f);
    // This end also lies past the 64 px mask, so both lines cross all of it and must match byte
    // for byte.
    near.StampLine(0, 0, 100, 100);
    EXPECT_EQ(std::vector<uint8_t>(far.Mask().begin(), far.Mask().end()),
              std::vector<uint8_t>(near.Mask().begin(), near.Mask().end()));
    EXPECT_EQ(far.ErasedSum(), Recount(far));
}

TEST(ScratchSurface, BrushScaling) {
    const ScratchBrush round = ScratchBrush::SoftRound(10).Scaled(2.0f);
    EXPECT_EQ(round.Width(), 20);
    EXPECT_EQ(round.At(10, 10), 255);
    EXPECT_EQ(round.At(0, 0), 0);
    // Reading outside a brush gives 0, unlike the surface's At, which throws.
    EXPECT_EQ(round.At(-1, 5), 0);
    EXPECT_EQ(round.At(20, 5), 0);

    const std::vector<uint8_t> alpha = {0, 100, 200, 100};
    const ScratchBrush image = ScratchBrush::FromAlpha(2, 2, alpha).Scaled(2.0f);
    ASSERT_EQ(image.Width(), 4);
    EXPECT_EQ(image.At(0, 0), 0);  // corners keep the source's corner values
    EXPECT_EQ(image.At(3, 0), 100);
    EXPECT_EQ(image.At(0, 3), 200);
    // Pixel centres are mapped back to the source: (1 + 0.5) / 2 - 0.5 = 0.25. For pixel 0 the
    // result is -0.25, which is held at the corner value.
    EXPECT_EQ(image.At(1, 0), 25);  // a quarter of the way from 0 to 100
    // 3 * 0.01 would round to nothing, but a scaled brush is never narrower than one pixel.
    EXPECT_EQ(ScratchBrush::SoftRound(3).Scaled(0.01f).Width(), 1);

    ScratchSurface surface(32, 32);
    // No brush has been set, so the scale applies to the default one. The pixel 12 rows above the
    // centre lies outside the halved brush.
    surface.SetBrushScale(0.5f);
    EXPECT_EQ(surface.ScaledBrush().Width(), ScratchSurface::DefaultBrushDiameter / 2);
    surface.Stamp(16, 16);
    EXPECT_EQ(surface.At(16, 16), 255);
    EXPECT_EQ(surface.At(16, 4), 0);
}

// NaN needs its own cases because it fails every ordered comparison and can slip through a plain
// range check. The last line confirms that none of the refused calls marked the mask.
TEST(ScratchSurface, RejectsBadInput) {
    EXPECT_THROW(ScratchSurface(0, 10), std::invalid_argument);
    EXPECT_THROW(ScratchSurface(10, -1), std::invalid_argument);
    EXPECT_THROW(ScratchSurface(ScratchSurface::MaxSide + 1, 1), std::invalid_argument);
    EXPECT_THROW(ScratchBrush::SoftRound(0), std::invalid_argument);
    EXPECT_THROW(ScratchBrush::SoftRound(ScratchBrush::MaxSize + 1), std::invalid_argument);
    // One byte short of the four that a 2 x 2 brush needs.
    const std::vector<uint8_t> three(3);
    EXPECT_THROW(ScratchBrush::FromAlpha(2, 2, three), std::invalid_argument);
    EXPECT_THROW(ScratchBrush::SoftRound(8).Scaled(0.0f), std::invalid_argument);
    EXPECT_THROW(ScratchBrush::SoftRound(8).Scaled(NAN), std::invalid_argument);
    EXPECT_THROW(ScratchBrush::SoftRound(8).Scaled(1e6f), std::invalid_argument);

    ScratchSurface surface(8, 8);
    EXPECT_THROW(surface.Stamp(NAN, 1), std::invalid_argument);
    EXPECT_THROW(surface.StampLine(0, 0, INFINITY, 1), std::invalid_argument);
    EXPECT_THROW(surface.StrokeTo(0, NAN), std::invalid_argument);
    EXPECT_THROW(surface.SetSpacing(0.0f), std::invalid_argument);
    EXPECT_THROW(surface.SetSpacing(1.5f), std::invalid_argument);
    EXPECT_THROW(surface.SetBrushScale(-1.0f), std::invalid_argument);
    EXPECT_EQ(surface.BrushScale(), 1.0f);  // a refused scale leaves the old one
    EXPECT_THROW(surface.At(8, 0), std::out_of_range);
    EXPECT_THROW(surface.At(0, -1), std::out_of_range);
    EXPECT_EQ(surface.ErasedSum(), 0u);
}

}  // namespace
}  // namespace Engine

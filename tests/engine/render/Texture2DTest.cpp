/*
 * Exercises image decoding into Texture2D, plus its pixel access and its use by Sprite. Two
 * parameterized tests carry most of the load: one decodes good files and probes chosen pixels, the
 * other feeds in input that LoadImage must refuse and checks that the old contents stay and an
 * error is logged. Each row of data becomes its own test, named by the row. Probes count y from
 * the bottom, while the images store their top row first, so an upside-down decode fails.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/render/Sprite.h"
#include "engine/render/Texture2D.h"
#include "tests/engine/core/TestWorld.h"
#include "tests/support/SourceTree.h"

namespace Engine {
// Declared in Engine because gtest finds PrintTo by argument-dependent lookup. The int casts make
// the channels print as numbers, where byte-sized ones would print as characters.
inline void PrintTo(const Color32& c, std::ostream* os) {
    *os << "(" << int(c.r) << ", " << int(c.g) << ", " << int(c.b) << ", " << int(c.a) << ")";
}
}  // namespace Engine

namespace {

using namespace Engine;
using Bytes = std::vector<uint8_t>;

// Uses EXPECT, since gtest's ASSERT macros work only in functions that return void. A file that
// will not open records a failure and gives empty bytes.
Bytes Fixture(const std::string& file) {
    std::ifstream in(TestSupport::SourcePath("tests/engine/render/fixtures/" + file), std::ios::binary);
    EXPECT_TRUE(in) << file;
    return Bytes(std::istreambuf_iterator<char>(in), {});
}

struct Probe {
    int x, y;  // from the bottom-left
    Color32 expected;
};

struct DecodeCase {
    std::string name;
    std::string file;
    int width, height;
    std::vector<Probe> probes;
    // Allowed difference for each colour channel; alpha must match exactly even for a JPEG.
    int tolerance;  // JPEG is lossy
};

class Decode : public EngineTest::WorldTest, public ::testing::WithParamInterface<DecodeCase> {};

TEST_P(Decode, GivesTheImagesSizeAndPixels) {
    const DecodeCase& c = GetParam();
    // No row expects 2 x 2, so the size checks pass only if LoadImage resized the texture.
    Texture2D texture(2, 2);
    ASSERT_TRUE(texture.LoadImage(Fixture(c.file)));
    EXPECT_EQ(texture.Width(), c.width);
    EXPECT_EQ(texture.Height(), c.height);
    EXPECT_EQ(texture.GetPixels32().size(), size_t(c.width) * size_t(c.height));
    for (const Probe& p : c.probes) {
        Color32 got = texture.GetPixel(p.x, p.y);
        SCOPED_TRACE(::testing::Message() << "pixel " << p.x << ", " << p.y << " is " << ::testing::PrintToString(got));
        EXPECT_NEAR(got.r, p.expected.r, c.tolerance);
        EXPECT_NEAR(got.g, p.expected.g, c.tolerance);
        EXPECT_NEAR(got.b, p.expected.b, c.tolerance);
        EXPECT_EQ(got.a, p.expected.a);
    }
    // A successful load must also be a quiet one: a decoder that logs an error yet returns true
    // fails here.
    for (const LogEntry& e : Log::Captured()) EXPECT_NE(e.Type, LogType::Error) << e.Message;
}

constexpr Color32 kRed{255, 0, 0, 255}, kGreen{0, 255, 0, 255}, kBlue{0, 0, 255, 255}, kWhite{255, 255, 255, 255};

// The first file row is probed at y = 1 of 2. The transparent pixel must still read blue 255,
// which premultiplied channels would turn to 0. The quadrant probes at 3 and 12 lie well inside
// the 8-pixel quadrants, away from edges that compression may blur. Noise rows have no probes and
// check only the size and the log. The lambda turns the name into a test name, so names must be
// unique and alphanumeric.
INSTANTIATE_TEST_SUITE_P(
    Files, Decode,
    ::testing::Values(
        // Rows in the file: red, half-transparent green, transparent blue; then white, black, a dim grey-blue.
        DecodeCase{"PngWithAlphaKeepsStraightChannelsBottomRowFirst",
                   "rgba.png",
                   3,
                   2,
                   {{0, 1, kRed}, {1, 1, {0, 255, 0, 128}}, {2, 1, {0, 0, 255, 0}}, {0, 0, kWhite}, {1, 0, {0, 0, 0, 255}},
                    {2, 0, {10, 20, 30, 40}}},
                   0},
        DecodeCase{"GreyPngBecomesOpaqueRgba", "gray.png", 2, 1, {{0, 0, {0, 0, 0, 255}}, {1, 0, {200, 200, 200, 255}}}, 0},
        DecodeCase{"NoisePng", "noise.png", 32, 32, {}, 0},
        // Quadrants: red top left, blue top right, green bottom left, white bottom right.
        DecodeCase{"JpegQuadrantsStandUpright",
                   "quadrants.jpg",
                   16,
                   16,
                   {{3, 12, kRed}, {12, 12, kBlue}, {3, 3, kGreen}, {12, 3, kWhite}},
                   8},
        DecodeCase{"AdobeCmykJpegBecomesRgb", "cmyk.jpg", 8, 8, {{4, 4, kRed}}, 8},
        DecodeCase{"NoiseJpeg", "noise.jpg", 32, 32, {}, 0}),
    [](const auto& info) { return info.param.name; });

struct RefuseCase {
    std::string name;
    std::string file;  // a fixture, or else data
    Bytes data;
    std::string reason;  // part of the error line
    int64_t maxPixels = Texture2D::kMaxPixels;  // the caller's bound
};

// Shows the row's name in gtest's messages instead of a dump of its bytes.
void PrintTo(const RefuseCase& c, std::ostream* os) { *os << c.name; }

class Refuse : public EngineTest::WorldTest, public ::testing::WithParamInterface<RefuseCase> {};

TEST_P(Refuse, LeavesTheTextureAsItWas) {
    Texture2D texture(2, 3);
    // A marker pixel: a decoder that wrote to the texture before it failed would lose it.
    texture.SetPixel(1, 2, kBlue);
    const RefuseCase& c = GetParam();
    // An empty file name selects the inline data, so the row with neither hands LoadImage zero
    // bytes.
    EXPECT_FALSE(texture.LoadImage(c.file.empty() ? c.data : Fixture(c.file), c.maxPixels));
    EXPECT_EQ(texture.Width(), 2);
    EXPECT_EQ(texture.Height(), 3);
    EXPECT_EQ(texture.GetPixel(1, 2), kBlue);
    EXPECT_TRUE(Log::Contains("Texture2D::LoadImage: ", LogType::Error));
    EXPECT_TRUE(Log::Contains(c.reason, LogType::Error)) << "expected: " << c.reason;
}

Bytes Text(const std::string& s) { return Bytes(s.begin(), s.end()); }
// Puts a genuine signature before junk, so that the format is recognised and the failure comes
// from the decoder behind it.
Bytes Prefix(const Bytes& signature, const std::string& rest) {
    Bytes b = signature;
    b.insert(b.end(), rest.begin(), rest.end());
    return b;
}
const Bytes kPngSignature{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
const Bytes kJpegStart{0xFF, 0xD8, 0xFF};

// The bounds are tried apart. 20000 x 8 is only 160,000 pixels but too wide; 9000 x 9000 fits each
// side but has 81,000,000 pixels. A caller may lower the pixel bound, as 15 * 16 = 240 refuses a
// 256-pixel image, but cannot raise it above kMaxPixels.
INSTANTIATE_TEST_SUITE_P(
    Inputs, Refuse,
    ::testing::Values(RefuseCase{"TruncatedPng", "truncated.png", {}, "read beyond end of data"},
                      RefuseCase{"TruncatedJpeg", "truncated.jpg", {}, "Premature end"},
                      RefuseCase{"PngWiderThanTheSideBound", "wide.png", {}, "20000 x 8 is outside"},
                      RefuseCase{"PngOverThePixelBound", "huge.png", {}, "9000 x 9000 is outside"},
                      // 8 KB whose header declares 8192 x 8192 (256 MiB of pixels), under a bound of 4096 x 4096.
                      RefuseCase{"PngHeaderOverTheCallersBound", "header-8192.png", {},
                                 "8192 x 8192 is outside 1..16384 per side and 16777216 pixels", 4096 * 4096},
                      RefuseCase{"JpegOverTheCallersBound", "quadrants.jpg", {}, "16 x 16 is outside", 15 * 16},
                      RefuseCase{"ABoundAboveTheEnginesIsTheEngines", "huge.png", {}, "9000 x 9000 is outside",
                                 Texture2D::kMaxPixels * 4},
                      RefuseCase{"JpegWiderThanTheSideBound", "wide.jpg", {}, "20000 x 8 is outside"},
                      RefuseCase{"Empty", "", {}, "not a PNG or JPEG"},
                      RefuseCase{"OtherFormat", "", Text("GIF89a\x01\x00\x01\x00"), "not a PNG or JPEG"},
                      RefuseCase{"PngSignatureThenGarbage", "", Prefix(kPngSignature, "not a chunk at all"), "invalid chunk type"},
                      RefuseCase{"JpegStartThenGarbage", "", Prefix(kJpegStart, "\xE0 not a segment"), "Premature end"}),
    [](const auto& info) { return info.param.name; });

class TextureTest : public EngineTest::WorldTest {};

// The two outside writes sit next to pixels checked later: clamping them would turn (2, 1) or (0,
// 0) blue. The read at (9, 9) clamps to the top right pixel, (2, 1).
TEST_F(TextureTest, PixelsOutsideClampOnReadAndAreIgnoredOnWrite) {
    Texture2D t(3, 2);
    EXPECT_EQ(t.GetPixel(0, 0), (Color32{0, 0, 0, 0}));
    t.SetPixel(2, 1, kRed);
    t.SetPixel(3, 1, kBlue);
    t.SetPixel(-1, 0, kBlue);
    EXPECT_EQ(t.GetPixel(2, 1), kRed);
    EXPECT_EQ(t.GetPixel(9, 9), kRed);
    EXPECT_EQ(t.GetPixels32()[1 * 3 + 2], kRed);  // rows from the bottom
    EXPECT_EQ(t.GetPixels32()[0], (Color32{0, 0, 0, 0}));
    // Covers a zero side, a negative side, one side too long, and sides that fit but hold too many
    // pixels together. The first std::pair fixes the element type for the braces after it.
    for (auto [w, h] : {std::pair{0, 4}, {4, -1}, {Texture2D::kMaxSide + 1, 1}, {9000, 9000}})
        EXPECT_THROW(Texture2D(w, h), std::invalid_argument) << w << " x " << h;
}

// The texture is decoded before the sprite is made, so the sprite takes the decoded 16 x 16 size,
// not the initial 2 x 2. At 16 pixels per unit that is 1 x 1 in the world.
TEST_F(TextureTest, SpriteOverADecodedTexture) {
    auto texture = std::make_shared<Texture2D>(2, 2);
    ASSERT_TRUE(texture->LoadImage(Fixture("quadrants.jpg")));
    auto sprite = Sprite::Create(texture, {0, 0}, 16);
    ASSERT_TRUE(sprite);
    EXPECT_EQ(sprite->texture, texture);
    EXPECT_EQ(sprite->size, Vector2(16, 16));
    EXPECT_EQ(sprite->worldSize(), Vector2(1, 1));
    EXPECT_EQ(Sprite::Create(nullptr), nullptr);
}

}  // namespace

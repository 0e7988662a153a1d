/*
 * Checks the art tool from JSON text to PNG files on disk. Parsed descriptions are rendered and
 * probed at chosen pixels, broken ones must fail with a message that names the place, and the
 * command line is run against a temporary folder. Two tables of cases drive the pixel and error
 * tests, so a new shape or rule usually needs just another row. Encoded images are decoded again
 * with the engine's own texture class, which ties the tool's output to what the game would load.
 * The last test compares the example descriptions with the images stored beside them.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/render/Texture2D.h"
#include "tools/art/ArtDescription.h"
#include "tools/art/ArtRenderer.h"
#include "tools/art/ArtTool.h"

namespace Tools::Art {
// GoogleTest finds this printer by argument-dependent lookup, so it has to sit in the namespace of
// Rgba, outside the anonymous one below. The int() casts make the channels print as numbers, where
// byte-sized values would come out as characters.
void PrintTo(const Rgba& c, std::ostream* os) {
    *os << "(" << int(c.R) << ", " << int(c.G) << ", " << int(c.B) << ", " << int(c.A) << ")";
}
}  // namespace Tools::Art

namespace {

namespace fs = std::filesystem;
using namespace Tools::Art;

// Parses text that a test expects to be valid. It uses EXPECT because ASSERT cannot return from a
// function that gives back a value, so a failed parse is recorded and the test goes on with
// whatever d holds.
ArtDescription Described(const std::string& json) {
    ArtDescription d;
    std::vector<std::string> errors;
    // The check for an empty list keeps the failure message itself from indexing past the end when
    // Parse fails without giving a reason.
    EXPECT_TRUE(ArtDescription::Parse(json, "test.json", d, errors)) << (errors.empty() ? "" : errors[0]);
    return d;
}

// Takes the same route as the command, parse then render, but without encoding, so pixel tests do
// not depend on the PNG code.
Image Draw(const std::string& json) { return ArtRenderer::Render(Described(json)); }

// Allows a difference of 2 in each channel, alpha included, because half coverage or a gradient
// step falls between whole values: 127.5 may be stored as 127 or 128. Against an expected 128, 126
// passes and 125 fails.
bool Near(Rgba a, Rgba b) {
    auto close = [](int x, int y) { return std::abs(x - y) <= 2; };
    return close(a.R, b.R) && close(a.G, b.G) && close(a.B, b.B) && close(a.A, b.A);
}

// Expected value where nothing was drawn. The colour channels are compared too, so an untouched
// pixel has to be near zero in all four and not merely transparent.
const Rgba kClear{0, 0, 0, 0};
const Rgba kRed{255, 0, 0, 255};
const Rgba kBlue{0, 0, 255, 255};
const Rgba kWhite{255, 255, 255, 255};
const Rgba kBlack{0, 0, 0, 255};

// A pixel to look at, with X counted from the left and Y from the top. Pixel x covers the span
// from x to x + 1, so a rect at x 2 with width 4 fills pixels 2 to 5, and pixel 6 stays clear.
struct Probe {
    int X, Y;
    // Colour with straight alpha: a red edge that half covers a pixel is expected as (255, 0, 0,
    // 128), with the red not scaled down by the coverage.
    Rgba Expected;
};

// One row of the pixel table: a complete description and the places where its drawing is checked.
// Good probes come in pairs, one inside the shape and one just outside, so that a shape drawn too
// large fails as well as one drawn too small.
struct PixelCase {
    std::string Name;
    std::string Json;
    std::vector<Probe> Probes;
    // Prints the name alone, which keeps the whole JSON text out of test listings and failure
    // messages.
    friend void PrintTo(const PixelCase& c, std::ostream* os) { *os << c.Name; }
};

class ArtPixels : public testing::TestWithParam<PixelCase> {};

// Renders once and then checks the probes with EXPECT, so one wrong pixel does not hide the
// others.
TEST_P(ArtPixels, DrawsWhatTheDescriptionSays) {
    const Image image = Draw(GetParam().Json);
    for (const Probe& p : GetParam().Probes) {
        // Adds the position to any failure inside this loop pass, since the predicate's own
        // message shows the two colours but not where they were read.
        SCOPED_TRACE("pixel (" + std::to_string(p.X) + ", " + std::to_string(p.Y) + ")");
        EXPECT_PRED2(Near, image.At(p.X, p.Y), p.Expected);
    }
}

// Builds a description around the layers given as JSON text. Nothing is escaped or checked, which
// lets the error cases pass bad sizes and members. A non-empty extra has to bring its own leading
// comma, since it is pasted straight after the height: Canvas(0, 4, "") gives {"width": 0,
// "height": 4, "layers": []}.
std::string Canvas(int w, int h, const std::string& layers, const std::string& extra = "") {
    return R"({"width": )" + std::to_string(w) + R"(, "height": )" + std::to_string(h) + extra + R"(, "layers": [)" +
           layers + "]}";
}

// The two kinds of linear gradient are measured differently. A background runs from first to last
// pixel, so row 1 of 3 is at 1/2, or 128. A fill is sampled at pixel centres across the shape: in
// a height of 10, row 0 is at 0.05, giving 13, and row 9 at 0.95, giving 242. For the radial fill,
// pixel (10, 1) has its centre 9 from the middle of a radius of 10, so white to black leaves 25.5,
// about 26. The blurred shadow's edge, 10 + 10.5, lies on the centre of pixel 20, hence half
// alpha.
const PixelCase kPixelCases[] = {
    {"SolidBackground", Canvas(4, 4, "", R"(, "background": "#336699")"),
     {{0, 0, {0x33, 0x66, 0x99, 255}}, {3, 3, {0x33, 0x66, 0x99, 255}}}},
    {"VerticalBackgroundEndsOnItsColours",
     Canvas(1, 3, "", R"(, "background": {"gradient": "vertical", "from": "#000000", "to": "#FFFFFF"})"),
     {{0, 0, kBlack}, {0, 1, {128, 128, 128, 255}}, {0, 2, kWhite}}},
    {"HorizontalBackground",
     Canvas(3, 1, "", R"(, "background": {"gradient": "horizontal", "from": "#FF000080", "to": "#0000FF80"})"),
     {{0, 0, {255, 0, 0, 128}}, {2, 0, {0, 0, 255, 128}}}},
    {"RectFillsItsPixels", Canvas(8, 8, R"({"type": "rect", "x": 2, "y": 2, "width": 4, "height": 4, "fill": "#FF0000"})"),
     {{2, 2, kRed}, {5, 5, kRed}, {1, 1, kClear}, {6, 6, kClear}}},
    {"EdgeThroughAPixelCoversHalfOfIt",
     Canvas(8, 8, R"({"type": "rect", "x": 2.5, "y": 0, "width": 3, "height": 8, "fill": "#FF0000"})"),
     {{2, 4, {255, 0, 0, 128}}, {3, 4, kRed}, {5, 4, {255, 0, 0, 128}}, {6, 4, kClear}}},
    {"RoundedCornersCutTheCorners",
     Canvas(8, 8, R"({"type": "rect", "x": 0, "y": 0, "width": 8, "height": 8, "radius": 3, "fill": "#FF0000"})"),
     {{0, 0, kClear}, {7, 7, kClear}, {4, 4, kRed}, {4, 0, kRed}}},
    {"CircleCoversItsMiddleNotItsCorners",
     Canvas(9, 9, R"({"type": "circle", "cx": 4.5, "cy": 4.5, "r": 4, "fill": "#0000FF"})"),
     {{4, 4, kBlue}, {4, 1, kBlue}, {0, 0, kClear}, {8, 8, kClear}}},
    {"EllipseIsAsWideAndTallAsItsRadii",
     Canvas(20, 10, R"({"type": "ellipse", "cx": 10, "cy": 5, "rx": 9, "ry": 3, "fill": "#0000FF"})"),
     {{10, 5, kBlue}, {2, 4, kBlue}, {10, 0, kClear}, {0, 4, kClear}}},
    {"RotationTurnsTheShapeAboutItsCentre",
     Canvas(20, 20, R"({"type": "rect", "x": 2, "y": 9, "width": 16, "height": 2, "rotation": 90, "fill": "#0000FF"})"),
     {{9, 3, kBlue}, {10, 16, kBlue}, {3, 9, kClear}, {16, 10, kClear}}},
    {"OutlineSitsOnTheEdgeAroundTheFill",
     Canvas(10, 10,
            R"({"type": "rect", "x": 2, "y": 2, "width": 6, "height": 6, "fill": "#0000FF",
                "outline": {"color": "#FFFFFF", "width": 2}})"),
     {{1, 5, kWhite}, {2, 5, kWhite}, {5, 5, kBlue}, {0, 5, kClear}}},
    {"OpacityScalesTheAlpha",
     Canvas(2, 2, R"({"type": "rect", "x": 0, "y": 0, "width": 2, "height": 2, "fill": "#FF0000", "opacity": 0.5})"),
     {{0, 0, {255, 0, 0, 128}}}},
    {"LaterLayersDrawOverEarlierOnes",
     Canvas(4, 1,
            R"({"type": "rect", "x": 0, "y": 0, "width": 3, "height": 1, "fill": "#FF0000"},
               {"type": "rect", "x": 1, "y": 0, "width": 3, "height": 1, "fill": "#0000FF80"})"),
     {{0, 0, kRed}, {1, 0, {127, 0, 128, 255}}, {3, 0, {0, 0, 255, 128}}}},
    {"ShadowFallsAtItsOffsetBehindTheShape",
     Canvas(20, 20,
            R"({"type": "rect", "x": 4, "y": 4, "width": 8, "height": 8, "fill": "#FFFFFF",
                "shadow": {"color": "#000000FF", "offset": [4, 4], "blur": 0}})"),
     {{6, 6, kWhite}, {14, 14, kBlack}, {2, 2, kClear}, {17, 17, kClear}}},
    {"BlurredShadowFadesOverItsEdge",
     Canvas(30, 10,
            R"({"type": "rect", "x": 0, "y": 0, "width": 10, "height": 10, "fill": "#FFFFFF00",
                "shadow": {"color": "#000000FF", "offset": [10.5, 0], "blur": 4}})"),
     {{14, 5, kBlack}, {20, 5, {0, 0, 0, 128}}, {25, 5, kClear}}},
    {"PolygonFillsInsideItsEdges",
     Canvas(10, 10, R"({"type": "polygon", "points": [[0, 0], [10, 0], [0, 10]], "fill": "#FF0000"})"),
     {{1, 1, kRed}, {8, 0, kRed}, {8, 8, kClear}}},
    {"LineIsAsWideAsItsWidth",
     Canvas(10, 10, R"({"type": "line", "points": [[0, 5], [10, 5]], "width": 2, "fill": "#FF0000"})"),
     {{5, 4, kRed}, {5, 5, kRed}, {5, 2, kClear}, {5, 7, kClear}}},
    {"RoundCapsReachPastTheEnds",
     Canvas(10, 10, R"({"type": "line", "points": [[3, 5.5], [7, 5.5]], "width": 4, "fill": "#FF0000"})"),
     {{1, 5, kRed}, {8, 5, kRed}}},
    {"ButtCapsStopAtTheEnds",
     Canvas(10, 10, R"({"type": "line", "points": [[3, 5.5], [5, 5.5], [7, 5.5]], "width": 4, "cap": "butt", "fill": "#FF0000"})"),
     {{1, 5, kClear}, {8, 5, kClear}, {4, 5, kRed}}},
    {"StarFillsItsMiddleNotBetweenItsTips",
     Canvas(21, 21, R"({"type": "star", "cx": 10.5, "cy": 10.5, "tips": 5, "outer": 10, "inner": 3, "fill": "#FF0000"})"),
     {{10, 10, kRed}, {10, 3, kRed}, {15, 4, kClear}}},
    {"ArcDrawsOnlyItsSweep",
     Canvas(21, 21, R"({"type": "arc", "cx": 10.5, "cy": 10.5, "r": 8, "start": 0, "end": 90, "width": 2, "fill": "#FF0000"})"),
     {{16, 16, kRed}, {18, 10, kRed}, {4, 4, kClear}, {10, 10, kClear}}},
    {"VerticalFillSpansTheShape",
     Canvas(1, 10,
            R"({"type": "rect", "x": 0, "y": 0, "width": 1, "height": 10,
                "fill": {"gradient": "vertical", "from": "#000000", "to": "#FFFFFF"}})"),
     {{0, 0, {13, 13, 13, 255}}, {0, 9, {242, 242, 242, 255}}}},
    {"RadialFillGoesFromTheCentreOut",
     Canvas(21, 21,
            R"({"type": "circle", "cx": 10.5, "cy": 10.5, "r": 10,
                "fill": {"gradient": "radial", "from": "#FFFFFF", "to": "#000000"}})"),
     {{10, 10, kWhite}, {10, 1, {26, 26, 26, 255}}}},
};
// The row's Name becomes part of the test name, so it must be unique in the table and hold just
// letters, digits and underscores, or GoogleTest refuses the suite.
INSTANTIATE_TEST_SUITE_P(Art, ArtPixels, testing::ValuesIn(kPixelCases),
                         [](const auto& info) { return info.param.Name; });

// A scene that uses all the kinds of shape but the circle, with gradients, a shadow, an outline
// and a rotation, shared by the encoding, variant and command tests. Several tests depend on its
// details: the name gives Cup.png, the badge is centred on (32, 27), and the colours swapped by
// Cup-red are the originals with red and blue exchanged. The polygon has no id, so a variant could
// not name it in its hide list.
const std::string kScene = R"({"name": "Cup", "width": 64, "height": 48,
    "background": {"gradient": "vertical", "from": "#E8F4FF", "to": "#B8D8F8"},
    "layers": [
      {"id": "saucer", "type": "ellipse", "cx": 32, "cy": 40, "rx": 26, "ry": 5, "fill": "#FFFFFF",
       "outline": {"color": "#5577AA", "width": 1.5}},
      {"id": "cup", "type": "rect", "x": 16, "y": 14, "width": 32, "height": 26, "radius": 6,
       "fill": {"gradient": "horizontal", "from": "#3366FF", "to": "#2244AA"}, "shadow": {"offset": [2, 3], "blur": 3}},
      {"id": "handle", "type": "arc", "cx": 50, "cy": 26, "r": 6, "start": -90, "end": 90, "width": 3, "fill": "#2244AA"},
      {"id": "steam", "type": "line", "points": [[28, 10], [30, 6], [28, 2]], "width": 2, "fill": "#FFFFFFAA"},
      {"id": "badge", "type": "star", "cx": 32, "cy": 27, "tips": 5, "outer": 7, "inner": 3, "fill": "#FFD700",
       "rotation": 10},
      {"type": "polygon", "points": [[20, 18], [24, 18], [22, 22]], "fill": "#FFFFFF80"}],
    "variants": [{"name": "Cup-red", "colors": {"#3366FF": "#FF6633", "#2244AA": "#AA4422"}},
                 {"name": "Cup-plain", "hide": ["badge", "steam"]}]})";

// PNG bytes that the engine decodes to the image's pixels.
void ExpectDecodesAs(const std::vector<uint8_t>& png, const Image& image) {
    // The log is captured around the decode alone. Capture has to stop before the first ASSERT,
    // because a failing ASSERT returns from this helper at once and would leave the capture
    // running for later tests.
    Engine::Log::StartCapture();
    // The 1 by 1 size is a placeholder; the size checks below show that loading replaced it with
    // the image's own.
    Engine::Texture2D texture(1, 1);
    const bool loaded = texture.LoadImage(png);
    Engine::Log::StopCapture();
    ASSERT_TRUE(loaded);
    // Both sizes are settled before the loop, which uses the image's bounds to read from the
    // texture.
    ASSERT_EQ(texture.Width(), image.Width);
    ASSERT_EQ(texture.Height(), image.Height);
    for (int y = 0; y < image.Height; ++y)
        for (int x = 0; x < image.Width; ++x) {
            // Row 0 of the image is therefore the last row of the texture: with a height of 48, y
            // 0 reads row 47 and y 47 reads row 0.
            const Engine::Color32 p = texture.GetPixel(x, image.Height - 1 - y);  // the engine counts rows from the bottom
            // Compared exactly and not with Near, since PNG is lossless. ASSERT stops at the first
            // wrong pixel, where EXPECT could print thousands of failures for one shifted image.
            ASSERT_EQ((Rgba{p.r, p.g, p.b, p.a}), image.At(x, y)) << x << ", " << y;
        }
}

// Equal input must give equal bytes, so that drawing an unchanged description again leaves its
// file unchanged.
TEST(ArtRenderer, SameDescriptionSameBytesAndTheyDecodeBack) {
    const ArtDescription d = Described(kScene);
    std::string error;
    const std::vector<uint8_t> first = ArtRenderer::EncodePng(ArtRenderer::Render(d), error);
    ASSERT_FALSE(first.empty()) << error;
    // Parses the text afresh for the second picture, so the parse, the drawing and the encoding
    // all have to be repeatable, not just the last step.
    EXPECT_EQ(ArtRenderer::EncodePng(ArtRenderer::Render(Described(kScene)), error), first);

    ExpectDecodesAs(first, ArtRenderer::Render(d));
}

// Renders the base and both variants and compares them at two points: (20, 36), which lies on the
// cup away from the badge, and (32, 27), the middle of the badge. Applied yields a description of
// its own that carries the variant's name, and d stays usable as the base.
TEST(ArtRenderer, VariantsSwapColoursAndHideLayers) {
    const ArtDescription d = Described(kScene);
    // Stops here on a wrong count, since the lines below index both variants.
    ASSERT_EQ(d.Variants.size(), 2u);
    const Image base = ArtRenderer::Render(d);
    const Image red = ArtRenderer::Render(d.Applied(d.Variants[0]));
    const Image plain = ArtRenderer::Render(d.Applied(d.Variants[1]));
    EXPECT_EQ(d.Applied(d.Variants[0]).Name, "Cup-red");
    // The pixel is near the left of the cup, about 0.14 of the way along its gradient, so its blue
    // is about 243 and its red about 49, well inside the two limits checked next.
    const Rgba blueCup = base.At(20, 36), redCup = red.At(20, 36);
    EXPECT_GT(blueCup.B, 200);
    EXPECT_LT(blueCup.R, 100);
    // Exact equality holds because both ends of the gradient are mirrored, #3366FF to #FF6633 and
    // #2244AA to #AA4422. Every mix of the two is then mirrored as well, with the same green.
    EXPECT_EQ((Rgba{redCup.B, redCup.G, redCup.R, redCup.A}), blueCup) << "red and blue trade places in the swap";
    EXPECT_EQ(base.At(32, 27), (Rgba{0xFF, 0xD7, 0x00, 255})) << "the badge";
    // With the badge hidden, the same place shows the cup that lies beneath it.
    EXPECT_NE(plain.At(32, 27), base.At(32, 27));
    EXPECT_EQ(plain.At(20, 36), base.At(20, 36)) << "the cup itself stays";
    EXPECT_EQ(red.At(32, 27), base.At(32, 27)) << "colours not swapped stay";
}

// One row of the error table: a broken description and a piece of text that must appear among the
// messages.
struct ErrorCase {
    std::string Name;
    std::string Json;
    // Matched as part of the joined messages, so a row may leave out the file name or the end of a
    // long text. TooDeep does so on purpose: it fixes where the problem is reported but not its
    // wording.
    std::string Expected;  // one of the problems reported
    friend void PrintTo(const ErrorCase& c, std::ostream* os) { *os << c.Name; }
};

class ArtErrors : public testing::TestWithParam<ErrorCase> {};

TEST_P(ArtErrors, AreReportedWithFilePathAndWhatWasExpected) {
    ArtDescription d;
    // A marker that Parse would overwrite if it filled in the output before it knew that the whole
    // description was good.
    d.Name = "untouched";
    std::vector<std::string> errors;
    EXPECT_FALSE(ArtDescription::Parse(GetParam().Json, "art/cup.json", d, errors));
    EXPECT_EQ(d.Name, "untouched") << "a bad description leaves the output alone";
    // Joins the messages so that the expected one may stand at any position; a single mistake can
    // lead to further reports.
    std::string all;
    for (const auto& e : errors) all += e + "\n";
    EXPECT_NE(all.find(GetParam().Expected), std::string::npos) << all;
}

// Some limits depend on other members. InnerBeyondOuter expects a range of 0 to 2 because its
// outer radius is 2. NegativeRadius and ZeroRadius get different messages, since 0 lies within the
// general range but is refused by a separate rule for sizes that must be above it.
const ErrorCase kErrorCases[] = {
    {"NotJson", "{", "art/cup.json: (top level): expected JSON; the text is not valid JSON"},
    {"NotAnObject", "[]", "art/cup.json: (top level): expected an object, got []"},
    {"TooDeep", std::string(600, '[') + std::string(600, ']'), "art/cup.json: (top level): "},
    {"MissingSize", R"({"layers": []})", "art/cup.json: width: is missing; expected a whole number"},
    {"ZeroWidth", Canvas(0, 4, ""), "art/cup.json: width: expected a whole number from 1 to 2048, got 0"},
    {"HugeHeight", Canvas(4, 100000, ""), "height: expected a whole number from 1 to 2048, got 100000"},
    {"FractionalWidth", R"({"width": 4.5, "height": 4, "layers": []})", "width: expected a whole number, got 4.5"},
    {"MisspelledMember", Canvas(4, 4, "", R"(, "colour": "#FFFFFF")"), "art/cup.json: colour: is not a known member here"},
    {"NoLayers", R"({"width": 4, "height": 4})", "layers: expected an array of at most 10000 layers, got nothing"},
    {"UnknownLayerType", Canvas(4, 4, R"({"type": "hexagon"})"),
     "layers[0].type: expected one of rect, circle, ellipse, polygon, line, star, arc; got \"hexagon\""},
    {"BadColour", Canvas(4, 4, R"({"type": "circle", "cx": 2, "cy": 2, "r": 1, "fill": "red"})"),
     "art/cup.json: layers[0].fill: expected a colour \"#RRGGBB\" or \"#RRGGBBAA\", got \"red\""},
    {"BadGradientEnd",
     Canvas(4, 4, R"({"type": "circle", "cx": 2, "cy": 2, "r": 1, "fill": {"gradient": "vertical", "from": "#12", "to": "#000000"}})"),
     "layers[0].fill.from: expected a colour \"#RRGGBB\" or \"#RRGGBBAA\", got \"#12\""},
    {"UnknownGradient",
     Canvas(4, 4, R"({"type": "circle", "cx": 2, "cy": 2, "r": 1, "fill": {"gradient": "spiral", "from": "#000000", "to": "#000000"}})"),
     "layers[0].fill.gradient: expected \"vertical\", \"horizontal\" or \"radial\", got \"spiral\""},
    {"RadialBackground", Canvas(4, 4, "", R"(, "background": {"gradient": "radial", "from": "#000000", "to": "#FFFFFF"})"),
     "background.gradient: expected \"vertical\" or \"horizontal\" for a background"},
    {"NegativeRadius", Canvas(4, 4, R"({"type": "circle", "cx": 2, "cy": 2, "r": -1, "fill": "#000000"})"),
     "layers[0].r: expected a number from 0 to 100000, got -1"},
    {"ZeroRadius", Canvas(4, 4, R"({"type": "circle", "cx": 2, "cy": 2, "r": 0, "fill": "#000000"})"),
     "layers[0].r: expected a number above 0, got 0"},
    {"MissingCoordinate", Canvas(4, 4, R"({"type": "circle", "cy": 2, "r": 1, "fill": "#000000"})"),
     "layers[0].cx: is missing; expected a number"},
    {"TextForANumber", Canvas(4, 4, R"({"type": "circle", "cx": "2", "cy": 2, "r": 1, "fill": "#000000"})"),
     "layers[0].cx: expected a number, got \"2\""},
    {"TwoPointPolygon", Canvas(4, 4, R"({"type": "polygon", "points": [[0, 0], [1, 1]], "fill": "#000000"})"),
     "layers[0].points: expected an array of 3 to 1000 points [x, y], got [[0,0],[1,1]]"},
    {"BadPoint", Canvas(4, 4, R"({"type": "line", "points": [[0, 0], [1]], "width": 1, "fill": "#000000"})"),
     "layers[0].points[1]: expected a point [x, y] of two numbers within 100000 of 0, got [1]"},
    {"LineWithoutFill", Canvas(4, 4, R"({"type": "line", "points": [[0, 0], [1, 1]], "width": 1})"),
     "layers[0].fill: is missing; a line is drawn in its fill"},
    {"ShapeThatDrawsNothing", Canvas(4, 4, R"({"type": "rect", "x": 0, "y": 0, "width": 1, "height": 1})"),
     "layers[0]: expected \"fill\" or \"outline\": the layer draws nothing"},
    {"RotatedCircle", Canvas(4, 4, R"({"type": "circle", "cx": 2, "cy": 2, "r": 1, "fill": "#000000", "rotation": 5})"),
     "layers[0].rotation: is not a known member here"},
    {"InnerBeyondOuter", Canvas(4, 4, R"({"type": "star", "cx": 2, "cy": 2, "tips": 5, "outer": 2, "inner": 3, "fill": "#000000"})"),
     "layers[0].inner: expected a number from 0 to 2, got 3"},
    {"TwoTips", Canvas(4, 4, R"({"type": "star", "cx": 2, "cy": 2, "tips": 2, "outer": 2, "inner": 1, "fill": "#000000"})"),
     "layers[0].tips: expected a whole number from 3 to 100, got 2"},
    {"OpacityAboveOne", Canvas(4, 4, R"({"type": "circle", "cx": 2, "cy": 2, "r": 1, "fill": "#000000", "opacity": 2})"),
     "layers[0].opacity: expected a number from 0 to 1, got 2"},
    {"BadCap", Canvas(4, 4, R"({"type": "line", "points": [[0, 0], [1, 1]], "width": 1, "fill": "#000000", "cap": "square"})"),
     "layers[0].cap: expected \"round\" or \"butt\", got \"square\""},
    {"BadShadowOffset",
     Canvas(4, 4, R"({"type": "circle", "cx": 2, "cy": 2, "r": 1, "fill": "#000000", "shadow": {"offset": [1, 2, 3]}})"),
     "layers[0].shadow.offset: expected [dx, dy], two numbers within 1000 of 0, got [1,2,3]"},
    {"OutlineWithoutColour",
     Canvas(4, 4, R"({"type": "circle", "cx": 2, "cy": 2, "r": 1, "outline": {"width": 1}})"),
     "layers[0].outline.color: is missing; expected a colour"},
    {"RepeatedLayerId",
     Canvas(4, 4, R"({"id": "a", "type": "circle", "cx": 2, "cy": 2, "r": 1, "fill": "#000000"},
                     {"id": "a", "type": "circle", "cx": 2, "cy": 2, "r": 1, "fill": "#000000"})"),
     "layers[1].id: \"a\" is used by an earlier layer"},
    {"UnsafeName", R"({"name": "../escape", "width": 4, "height": 4, "layers": []})",
     "art/cup.json: name: expected a name of letters, digits, '_', '-' and '.' (not starting with '.'), got \"../escape\""},
    {"UnsafeVariantName", Canvas(4, 4, "", R"(, "background": "#000000", "variants": [{"name": "a/b", "colors": {"#000000": "#FFFFFF"}}])"),
     "variants[0].name: expected a name of letters"},
    {"VariantNamedAsTheBase",
     R"({"name": "cup", "width": 4, "height": 4, "background": "#000000", "layers": [],
         "variants": [{"name": "cup", "colors": {"#000000": "#FFFFFF"}}]})",
     "variants[0].name: \"cup\" is already the name of the description or an earlier variant"},
    {"SwapOfAnAbsentColour", Canvas(4, 4, "", R"(, "background": "#000000", "variants": [{"name": "v", "colors": {"#123456": "#FFFFFF"}}])"),
     "variants[0].colors.#123456: matches no colour of the description"},
    {"HideOfAnUnknownLayer", Canvas(4, 4, "", R"(, "background": "#000000", "variants": [{"name": "v", "hide": ["lid"]}])"),
     "variants[0].hide[0]: expected the id of a layer, got \"lid\""},
    {"VariantThatChangesNothing", Canvas(4, 4, "", R"(, "background": "#000000", "variants": [{"name": "v"}])"),
     "variants[0]: changes nothing: expected \"colors\" or \"hide\""},
};
INSTANTIATE_TEST_SUITE_P(Art, ArtErrors, testing::ValuesIn(kErrorCases),
                         [](const auto& info) { return info.param.Name; });

// Parsing carries on after a mistake, so an author can mend a description in one go. The three
// problems here are the width of 0, the fill "red" in the first layer and the type "blob" in the
// second; a bad layer must not end the search, nor add reports of its own.
TEST(ArtDescription, ReportsEveryProblemNotOnlyTheFirst) {
    ArtDescription d;
    std::vector<std::string> errors;
    EXPECT_FALSE(ArtDescription::Parse(
        Canvas(0, 4, R"({"type": "circle", "cx": 2, "cy": 2, "r": 1, "fill": "red"}, {"type": "blob"})"), "cup.json", d,
        errors));
    EXPECT_EQ(errors.size(), 3u);
}

// Without a name member, the name is the file's own with folder and .json removed. The text also
// shows that a canvas with no layers and no background is accepted.
TEST(ArtDescription, NameComesFromTheFileUnlessGiven) {
    ArtDescription d;
    std::vector<std::string> errors;
    ASSERT_TRUE(ArtDescription::Parse(Canvas(1, 1, ""), "levels/Level12_Cup.json", d, errors));
    EXPECT_EQ(d.Name, "Level12_Cup");
}

// Runs the command in-process on a folder of its own that holds kScene as cup.json. Tests read the
// exit code from Run and the printed text from out and err.
class ArtCommand : public testing::Test {
protected:
    void SetUp() override {
        // The process id and the test name together keep tests apart when ctest runs several at
        // once.
        folder = fs::temp_directory_path() / ("pq-art-" + std::to_string(::getpid()) + "-" +
                                              testing::UnitTest::GetInstance()->current_test_info()->name());
        // Clears what an earlier run that was cut short may have left under the same name; a stale
        // Cup.png would upset the checks that a file exists or does not.
        fs::remove_all(folder);
        fs::create_directories(folder);
        // The stream is a temporary, so it is flushed and closed at the end of this statement,
        // before the command opens the file.
        std::ofstream(folder / "cup.json") << kScene;
    }
    void TearDown() override { fs::remove_all(folder); }
    // Empties both streams first, so a search in out or err sees the latest run alone. The call
    // needs its full name because this member hides the free function Run.
    int Run(const std::vector<std::string>& args) {
        out.str("");
        err.str("");
        return Tools::Art::Run(args, out, err);
    }
    fs::path folder;
    std::ostringstream out, err;
};

// The images folder does not exist beforehand, so the command has to create it. File names come
// from the name members, hence Cup.png from cup.json.
TEST_F(ArtCommand, RendersTheDescriptionAndEachVariant) {
    const fs::path images = folder / "images";
    ASSERT_EQ(Run({"render", "--out", images.string(), (folder / "cup.json").string()}), 0) << err.str();
    for (const char* name : {"Cup.png", "Cup-red.png", "Cup-plain.png"}) {
        EXPECT_TRUE(fs::exists(images / name)) << name;
        EXPECT_NE(out.str().find("wrote " + (images / name).string()), std::string::npos) << out.str();
    }
    // No temporary file may stay behind beside the finished image.
    EXPECT_FALSE(fs::exists(images / "Cup.png.tmp"));
    ASSERT_EQ(Run({"render", (folder / "cup.json").string()}), 0) << err.str();
    EXPECT_TRUE(fs::exists(folder / "Cup.png")) << "beside the description by default";
}

// The bad file is given first, which shows that the run goes on to the next file and still ends
// with 1. A file that cannot be read counts as a failure in the same way.
TEST_F(ArtCommand, BadFilesFailTheRunAndSayWhy) {
    std::ofstream(folder / "bad.json") << R"({"width": 4, "height": 4, "layers": [{"type": "circle"}]})";
    EXPECT_EQ(Run({"render", "--out", folder.string(), (folder / "bad.json").string(), (folder / "cup.json").string()}), 1);
    EXPECT_NE(err.str().find((folder / "bad.json").string() + ": layers[0].cx: is missing"), std::string::npos) << err.str();
    EXPECT_TRUE(fs::exists(folder / "Cup.png")) << "the good file is still drawn";
    EXPECT_FALSE(fs::exists(folder / "bad.png"));

    EXPECT_EQ(Run({"check", (folder / "missing.json").string()}), 1);
    EXPECT_NE(err.str().find("missing.json: cannot read"), std::string::npos) << err.str();
}

// Both descriptions are named Cup and go to one folder. The first keeps the file and the second is
// reported, where a silent overwrite would lose a picture.
TEST_F(ArtCommand, TwoImagesOfOneNameAreRefused) {
    std::ofstream(folder / "other.json") << R"({"name": "Cup", "width": 2, "height": 2, "background": "#000000", "layers": []})";
    EXPECT_EQ(Run({"render", "--out", folder.string(), (folder / "cup.json").string(), (folder / "other.json").string()}), 1);
    EXPECT_NE(err.str().find("other.json: " + (folder / "Cup.png").string() + " was already written in this run"),
              std::string::npos)
        << err.str();
    std::vector<std::string> errors;
    ArtDescription cup;
    // Loads the first description again to decode the file against it. The other image is 2 by 2,
    // so an overwrite would already fail on the width, 2 against 64.
    ASSERT_TRUE(ArtDescription::Load(folder / "cup.json", cup, errors));
    std::ifstream in(folder / "Cup.png", std::ios::binary);
    ExpectDecodesAs(std::vector<uint8_t>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>()),
                    ArtRenderer::Render(cup));
}

// The valid scene passes with 0, yet no image appears beside it, which is where render would put
// one by default.
TEST_F(ArtCommand, CheckWritesNothing) {
    EXPECT_EQ(Run({"check", (folder / "cup.json").string()}), 0) << err.str();
    EXPECT_FALSE(fs::exists(folder / "Cup.png"));
}

// Exit code 2 marks a wrong command line, as opposed to 1 for bad files. The last row shows that
// check refuses --out, which has a meaning just for render.
TEST_F(ArtCommand, MalformedCommandLinesShowTheUsage) {
    for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
             {}, {"paint", "cup.json"}, {"render"}, {"render", "--out"}, {"check", "--out", "x", "cup.json"}}) {
        EXPECT_EQ(Run(args), 2);
        EXPECT_NE(err.str().find("usage: pq-art"), std::string::npos);
    }
}

// The shipped example still draws as its committed image.
TEST(ArtExamples, DrawAsTheirCommittedImages) {
    const fs::path examples = fs::path(PQ_SOURCE_ROOT) / "tools" / "art" / "examples";
    // Counts the descriptions found, so that an empty folder fails at the end and does not pass
    // without having compared anything.
    size_t seen = 0;
    for (const auto& entry : fs::directory_iterator(examples)) {
        if (entry.path().extension() != ".json") continue;
        ++seen;
        SCOPED_TRACE(entry.path().string());
        ArtDescription d;
        std::vector<std::string> errors;
        // The message is evaluated just on failure, so errors[0] is not touched after a good load.
        ASSERT_TRUE(ArtDescription::Load(entry.path(), d, errors)) << errors[0];
        // The image is looked up by the description's name, which may differ from the JSON file's.
        // Variants are not compared here.
        std::ifstream in(examples / (d.Name + ".png"), std::ios::binary);
        // The extra parentheses around the first iterator are needed: without them the line would
        // declare a function called bytes.
        const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        // Compares pixels and not file bytes, so a change in PNG compression alone does not call
        // for new committed images.
        ExpectDecodesAs(bytes, ArtRenderer::Render(d));
    }
    EXPECT_GT(seen, 0u);
}

}  // namespace

#pragma once
// A sprite description: a canvas, a background and layers of shapes drawn in order, and named
// variants of it (colour swaps, hidden layers), read from JSON and checked. Coordinates are
// pixels from the top-left corner, y down; angles are degrees, clockwise on the image.
//
//   {"name": "Cup", "width": 256, "height": 256,
//    "background": "#FFFFFF" | {"gradient": "vertical" | "horizontal", "from": "#..", "to": "#.."},
//    "layers": [
//      {"type": "rect", "x": 10, "y": 10, "width": 100, "height": 40, "radius": 8, "rotation": 0},
//      {"type": "circle", "cx": 50, "cy": 50, "r": 20},
//      {"type": "ellipse", "cx": 50, "cy": 50, "rx": 30, "ry": 20, "rotation": 0},
//      {"type": "polygon", "points": [[0, 0], [10, 0], [5, 8]]},
//      {"type": "line", "points": [[0, 0], [10, 10]], "width": 4, "cap": "round" | "butt"},
//      {"type": "star", "cx": 50, "cy": 50, "tips": 5, "outer": 30, "inner": 12, "rotation": 0},
//      {"type": "arc", "cx": 50, "cy": 50, "r": 30, "start": 0, "end": 90, "width": 6}],
//    "variants": [{"name": "red", "colors": {"#3366FF": "#FF3333"}, "hide": ["handle"]}]}
//
// Every layer may also have "id" (for variants), "fill" (a paint: a colour, or a gradient over
// the shape's bounds: {"gradient": "vertical" | "horizontal" | "radial", "from", "to"}; a line
// or an arc is drawn in it and must have one), "outline" {"color", "width"} (centred on
// the edge), "opacity" (0..1, default 1) and "shadow" {"color", "offset": [dx, dy], "blur"}.
// Colours are "#RRGGBB" or "#RRGGBBAA". Any other member is an error, so typos are caught.
// A variant swaps colours wherever they occur (exact matches) and hides the layers it names;
// a colour or id that matches nothing is an error.
#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace Tools::Art {

struct Rgba {
    uint8_t R = 0, G = 0, B = 0, A = 255;
    friend bool operator==(const Rgba&, const Rgba&) = default;
};

struct Paint {
    enum class Kind { Solid, Vertical, Horizontal, Radial };
    Kind Type = Kind::Solid;
    Rgba From;  // the solid colour, or where the gradient starts (top, left, centre)
    Rgba To;
};

struct Outline {
    Rgba Color;
    double Width = 1;
};

struct Shadow {
    Rgba Color{0, 0, 0, 128};
    double OffsetX = 0, OffsetY = 4;
    double Blur = 4;
};

struct Point {
    double X = 0, Y = 0;
};

struct Layer {
    enum class Kind { Rect, Circle, Ellipse, Polygon, Line, Star, Arc };
    Kind Type = Kind::Rect;
    std::string Id;
    std::optional<Paint> Fill;
    std::optional<Outline> Stroke;
    std::optional<Shadow> DropShadow;
    double Opacity = 1;

    // rect: X, Y, Width, Height, Radius; circle and ellipse: CX, CY, RX, RY; star: CX, CY,
    // Outer, Inner, Tips; arc: CX, CY, RX (radius), Start, End, Width; line: Points, Width.
    double X = 0, Y = 0, Width = 0, Height = 0, Radius = 0;
    double CX = 0, CY = 0, RX = 0, RY = 0;
    double Outer = 0, Inner = 0;
    int Tips = 5;
    double Start = 0, End = 0;
    double Rotation = 0;
    bool ButtCaps = false;
    std::vector<Point> Points;
};

struct Variant {
    std::string Name;
    std::vector<std::pair<Rgba, Rgba>> Colors;
    std::vector<std::string> Hide;
};

struct ArtDescription {
    static constexpr int kMaxSide = 2048;
    static constexpr size_t kMaxBytes = 4 << 20;
    static constexpr size_t kMaxPoints = 1000;

    std::string Name;
    int Width = 0, Height = 0;
    std::optional<Paint> Background;
    std::vector<Layer> Layers;
    std::vector<Variant> Variants;

    // Reads and checks a description. On failure every problem is in errors, one line each:
    // "<file>: <path>: <what was expected>", such as
    // "cup.json: layers[2].fill.from: expected a colour \"#RRGGBB\" or \"#RRGGBBAA\", got \"red\"".
    // The name defaults to the file's stem.
    static bool Parse(const std::string& text, const std::string& fileName, ArtDescription& out,
                      std::vector<std::string>& errors);
    static bool Load(const std::filesystem::path& path, ArtDescription& out, std::vector<std::string>& errors);

    // The description as the variant draws it: colours swapped and hidden layers left out.
    ArtDescription Applied(const Variant& variant) const;
    // A file name for the description's or a variant's image: letters, digits, '_', '-' and '.',
    // not starting with '.'.
    static bool IsSafeName(const std::string& name);
};

}  // namespace Tools::Art

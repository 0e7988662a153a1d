/*
 * Rasterises a description by signed distance and encodes the pixels with libpng. Render blends
 * the background into a Canvas, then hands the layers to DrawLayer in list order, so a later layer
 * covers an earlier one. DrawLayer wraps its layer in a Shape, maps the pixel centres within reach
 * into the shape's unrotated frame and turns the distance there into coverage for Blend. Canvas
 * stays premultiplied until ToImage makes the straight bytes that EncodePng takes.
 */
#include "tools/art/ArtRenderer.h"

#include <png.h>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace Tools::Art {
namespace {

struct Vec {
    double x = 0, y = 0;
};
Vec operator-(Vec a, Vec b) { return {a.x - b.x, a.y - b.y}; }
Vec operator+(Vec a, Vec b) { return {a.x + b.x, a.y + b.y}; }
Vec operator*(Vec a, double k) { return {a.x * k, a.y * k}; }
double Dot(Vec a, Vec b) { return a.x * b.x + a.y * b.y; }
double Length(Vec a) { return std::sqrt(Dot(a, a)); }

struct Box {
    double MinX = 0, MinY = 0, MaxX = 0, MaxY = 0;
    Box Grown(double by) const { return {MinX - by, MinY - by, MaxX + by, MaxY + by}; }
    Box Moved(double dx, double dy) const { return {MinX + dx, MinY + dy, MaxX + dx, MaxY + dy}; }
};

// Starts from the first point, since starting from zero would pull the origin into the box; points
// must not be empty.
Box BoundsOf(const std::vector<Vec>& points) {
    Box b{points[0].x, points[0].y, points[0].x, points[0].y};
    for (Vec p : points) {
        b.MinX = std::min(b.MinX, p.x);
        b.MinY = std::min(b.MinY, p.y);
        b.MaxX = std::max(b.MaxX, p.x);
        b.MaxY = std::max(b.MaxY, p.y);
    }
    return b;
}

double Clamp01(double v) { return std::clamp(v, 0.0, 1.0); }
double SmoothStep(double e0, double e1, double x) {
    const double t = Clamp01((x - e0) / (e1 - e0));
    return t * t * (3 - 2 * t);
}
double Radians(double degrees) { return degrees * std::numbers::pi / 180; }

// A straight (not premultiplied) colour, channels 0..1.
struct Colour {
    double r = 0, g = 0, b = 0, a = 0;
};
Colour FromRgba(Rgba c) { return {c.R / 255.0, c.G / 255.0, c.B / 255.0, c.A / 255.0}; }
Colour Mix(Colour a, Colour b, double t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

// Turns p's place in box into a mix factor, clamped so that points past the bounds take an end
// colour. A side of zero length gives From instead of a division by zero. Radial uses half the
// longer side: in a 100 x 40 box the middle of the top edge is at 20 / 50 = 0.4.
Colour PaintAt(const Paint& paint, Vec p, const Box& box) {
    const Colour from = FromRgba(paint.From), to = FromRgba(paint.To);
    switch (paint.Type) {
        case Paint::Kind::Solid:
            return from;
        case Paint::Kind::Vertical:
            return Mix(from, to, box.MaxY > box.MinY ? Clamp01((p.y - box.MinY) / (box.MaxY - box.MinY)) : 0);
        case Paint::Kind::Horizontal:
            return Mix(from, to, box.MaxX > box.MinX ? Clamp01((p.x - box.MinX) / (box.MaxX - box.MinX)) : 0);
        case Paint::Kind::Radial: {
            const Vec centre{(box.MinX + box.MaxX) / 2, (box.MinY + box.MaxY) / 2};
            const double radius = std::max(box.MaxX - box.MinX, box.MaxY - box.MinY) / 2;
            return Mix(from, to, radius > 0 ? Clamp01(Length(p - centre) / radius) : 0);
        }
    }
    return from;
}

// Premultiplied pixels, composited source over; computed in double, kept in float.
class Canvas {
public:
    Canvas(int w, int h) : _w(w), _h(h), _px(static_cast<size_t>(w) * static_cast<size_t>(h) * 4, 0.0f) {}
    int Width() const { return _w; }
    int Height() const { return _h; }

    // Coverage scales the alpha, and c is premultiplied on its way in: half-covered opaque white
    // over opaque black gives 0.5 in the colour channels and 0.5 + 1 * 0.5 = 1 in alpha. x and y
    // are not checked, so they must come clipped, as ForEachIn supplies them.
    void Blend(int x, int y, Colour c, double coverage) {
        const double a = c.a * coverage;
        if (a <= 0) return;
        float* d = &_px[(static_cast<size_t>(y) * static_cast<size_t>(_w) + static_cast<size_t>(x)) * 4];
        const double keep = 1 - a;
        d[0] = static_cast<float>(c.r * a + d[0] * keep);
        d[1] = static_cast<float>(c.g * a + d[1] * keep);
        d[2] = static_cast<float>(c.b * a + d[2] * keep);
        d[3] = static_cast<float>(a + d[3] * keep);
    }

    // Calls fn(x, y, centre) for each pixel whose centre may fall inside the box.
    template <class F>
    void ForEachIn(const Box& box, F&& fn) const {
        // The clipping keeps Blend's index within _px; a box far off the canvas gives an empty
        // range and no calls.
        const int x0 = std::max(0, static_cast<int>(std::floor(box.MinX)));
        const int y0 = std::max(0, static_cast<int>(std::floor(box.MinY)));
        const int x1 = std::min(_w - 1, static_cast<int>(std::ceil(box.MaxX)));
        const int y1 = std::min(_h - 1, static_cast<int>(std::ceil(box.MaxY)));
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x) fn(x, y, Vec{x + 0.5, y + 0.5});
    }

    Image ToImage() const {
        Image out{_w, _h, std::vector<uint8_t>(_px.size())};
        for (size_t i = 0; i < _px.size(); i += 4) {
            const double a = _px[i + 3];
            // Dividing by alpha undoes the premultiplication; a pixel with nothing drawn on it
            // becomes transparent black instead of dividing by zero.
            for (size_t k = 0; k < 3; ++k) out.Pixels[i + k] = a > 0 ? Byte(_px[i + k] / a) : 0;
            out.Pixels[i + 3] = Byte(a);
        }
        return out;
    }

private:
    static uint8_t Byte(double v) { return static_cast<uint8_t>(std::floor(Clamp01(v) * 255 + 0.5)); }
    int _w, _h;
    std::vector<float> _px;  // four a pixel: a 2048 x 2048 canvas takes 64 MiB
};

double SegmentDistance(Vec p, Vec a, Vec b) {
    const Vec ab = b - a;
    const double len2 = Dot(ab, ab);
    const double t = len2 > 0 ? std::clamp(Dot(p - a, ab) / len2, 0.0, 1.0) : 0;
    return Length(p - (a + ab * t));
}

// Negative inside (even-odd), positive outside.
double PolygonDistance(Vec p, const std::vector<Vec>& v) {
    // The closing edge, last point to first, seeds d, so the loop skips the distance for i = 0. v
    // must not be empty.
    double d = SegmentDistance(p, v.back(), v[0]);
    bool inside = false;
    for (size_t i = 0, j = v.size() - 1; i < v.size(); j = i++) {
        if (i > 0) d = std::min(d, SegmentDistance(p, v[j], v[i]));
        // Counts edges crossed by a ray going right from p. The two y tests differ only for edges
        // that are not horizontal, so the division is not by zero. In a square from 0 to 10, p =
        // (5, 5) crosses just the right edge: inside, at -5.
        if ((v[i].y > p.y) != (v[j].y > p.y) && p.x < (v[j].x - v[i].x) * (p.y - v[i].y) / (v[j].y - v[i].y) + v[i].x)
            inside = !inside;
    }
    return inside ? -d : d;
}

// One layer as a signed distance field in its own frame (rotation undone) and its bounds.
class Shape {
public:
    // Keeps a reference to the layer, which must outlive the Shape.
    explicit Shape(const Layer& l) : _l(l) {
        switch (l.Type) {
            case Layer::Kind::Rect:
                _centre = {l.X + l.Width / 2, l.Y + l.Height / 2};
                _box = {l.X, l.Y, l.X + l.Width, l.Y + l.Height};
                break;
            case Layer::Kind::Circle:
            case Layer::Kind::Ellipse:
            case Layer::Kind::Arc:
                _centre = {l.CX, l.CY};
                _box = {l.CX - l.RX, l.CY - (l.Type == Layer::Kind::Arc ? l.RX : l.RY), l.CX + l.RX,
                        l.CY + (l.Type == Layer::Kind::Arc ? l.RX : l.RY)};
                if (l.Type == Layer::Kind::Arc) _box = _box.Grown(l.Width / 2);
                break;
            case Layer::Kind::Star:
                _centre = {l.CX, l.CY};
                for (int i = 0; i < 2 * l.Tips; ++i) {
                    // -90 is straight up, as y runs down. Five tips give ten corners 36 degrees
                    // apart: -90 outer, -54 inner, -18 outer and so on.
                    const double angle = Radians(-90 + 180.0 * i / l.Tips);
                    const double r = i % 2 == 0 ? l.Outer : l.Inner;
                    _points.push_back({l.CX + r * std::cos(angle), l.CY + r * std::sin(angle)});
                }
                _box = BoundsOf(_points);
                break;
            case Layer::Kind::Polygon:
            case Layer::Kind::Line:
                for (const Point& p : l.Points) _points.push_back({p.X, p.Y});
                _box = BoundsOf(_points);
                if (l.Type == Layer::Kind::Line) _box = _box.Grown(l.Width / 2);
                _centre = {(_box.MinX + _box.MaxX) / 2, (_box.MinY + _box.MaxY) / 2};
                break;
        }
        const double theta = Radians(l.Rotation);
        _cos = std::cos(theta);
        _sin = std::sin(theta);
    }

    // The shape's own bounds (what a gradient spans).
    const Box& Bounds() const { return _box; }
    // Bounds on the image, rotation included.
    Box Reach() const {
        if (_l.Rotation == 0) return _box;
        // Half the box's diagonal covers a box centred on _centre at any angle: 60 x 80 gives r =
        // 50.
        const double r = Length(Vec{_box.MaxX - _box.MinX, _box.MaxY - _box.MinY}) / 2;
        return {_centre.x - r, _centre.y - r, _centre.x + r, _centre.y + r};
    }
    // A point of the image in the shape's frame.
    Vec Local(Vec p) const {
        if (_l.Rotation == 0) return p;
        const Vec d = p - _centre;
        // Turns the offset back by Rotation. At 90 degrees an image point 10 right of the centre
        // maps to 10 above it, so the shape's top shows on the right. Lengths are kept, so
        // distances stay in pixels.
        return {_centre.x + d.x * _cos + d.y * _sin, _centre.y - d.x * _sin + d.y * _cos};
    }

    double Distance(Vec p) const {
        switch (_l.Type) {
            case Layer::Kind::Rect: {
                const double r = std::min({_l.Radius, _l.Width / 2, _l.Height / 2});
                const double qx = std::abs(p.x - _centre.x) - _l.Width / 2 + r;
                const double qy = std::abs(p.y - _centre.y) - _l.Height / 2 + r;
                // The first term is the distance outside the inner box, the second the negative
                // depth within it. At the middle of a 100 x 40 rectangle with r = 8, qx = -42 and
                // qy = -12, giving 0 - 12 - 8 = -20.
                return Length(Vec{std::max(qx, 0.0), std::max(qy, 0.0)}) + std::min(std::max(qx, qy), 0.0) - r;
            }
            case Layer::Kind::Circle:
            case Layer::Kind::Ellipse: {
                const Vec d = p - _centre;
                if (_l.RX == _l.RY) return Length(d) - _l.RX;
                // First-order distance to the ellipse: exact on it, close within a few pixels.
                const Vec a{std::abs(d.x), std::abs(d.y)};
                const double k0 = Length(Vec{a.x / _l.RX, a.y / _l.RY});
                const double k1 = Length(Vec{a.x / (_l.RX * _l.RX), a.y / (_l.RY * _l.RY)});
                // k0 is 1 on the edge, and k1 scales the excess back to pixels: with RX 30 and RY
                // 20, a point 40 to the right has k0 = 4/3 and k1 = 2/45, giving 10. At the centre
                // k1 is 0, hence the fallback.
                return k1 > 0 ? k0 * (k0 - 1) / k1 : -std::min(_l.RX, _l.RY);
            }
            case Layer::Kind::Polygon:
            case Layer::Kind::Star:
                return PolygonDistance(p, _points);
            case Layer::Kind::Line:
                return LineDistance(p);
            case Layer::Kind::Arc:
                return ArcDistance(p);
        }
        return 1;
    }

private:
    double LineDistance(Vec p) const {
        const double half = _l.Width / 2;
        double d = 1e300;
        // Needs at least two points, or the unsigned subtraction wraps.
        const size_t last = _points.size() - 2;
        for (size_t i = 0; i + 1 < _points.size(); ++i) {
            const Vec a = _points[i], b = _points[i + 1];
            double s = SegmentDistance(p, a, b) - half;
            if (_l.ButtCaps) {
                // Cut the round end off the first and the last segment.
                const Vec dir = b - a;
                const double len = Length(dir);
                if (len > 0) {
                    const Vec u = dir * (1 / len);
                    // Taking the max cuts the shape off at the line through its end. For (0, 0) to
                    // (10, 0) at width 4, the point (-1, 0) has s = 1 - 2 = -1, which the cut
                    // raises to 1, outside. Inner joints stay round.
                    if (i == 0) s = std::max(s, -Dot(p - a, u));
                    if (i == last) s = std::max(s, Dot(p - b, u));
                }
            }
            d = std::min(d, s);
        }
        return d;
    }

    double ArcDistance(Vec p) const {
        const double half = _l.Width / 2;
        const Vec d = p - _centre;
        const double ring = std::abs(Length(d) - _l.RX) - half;
        // Start and End may come in either order: 90 to 0 draws the same arc as 0 to 90.
        const double start = std::min(_l.Start, _l.End);
        const double sweep = std::abs(_l.End - _l.Start);
        if (sweep >= 360) return ring;
        // Degrees past the start; fmod keeps the sign, so negatives get 360 added. For an arc from
        // 0 to 90, a point straight above the centre is at -90, so rel = 270, beyond the sweep,
        // and the nearer round end decides.
        double rel = std::fmod(std::atan2(d.y, d.x) * 180 / std::numbers::pi - start, 360.0);
        if (rel < 0) rel += 360;
        if (rel <= sweep) return ring;
        auto end = [&](double degrees) {
            const double a = Radians(degrees);
            return Length(p - (_centre + Vec{std::cos(a), std::sin(a)} * _l.RX)) - half;
        };
        return std::min(end(start), end(start + sweep));
    }

    const Layer& _l;
    Vec _centre;
    Box _box;
    std::vector<Vec> _points;
    double _cos = 1, _sin = 0;
};

Colour Faded(Colour c, double opacity) {
    c.a *= opacity;
    return c;
}

// The shadow is finished before fill and outline, so it lies beneath both, and at a pixel the
// outline goes over the fill. Opacity fades them separately, so a translucent outline shows the
// fill under its inner half.
void DrawLayer(Canvas& canvas, const Layer& layer) {
    const Shape shape(layer);
    if (layer.DropShadow) {
        const Shadow& s = *layer.DropShadow;
        const Colour colour = Faded(FromRgba(s.Color), layer.Opacity);
        canvas.ForEachIn(shape.Reach().Moved(s.OffsetX, s.OffsetY).Grown(s.Blur + 1), [&](int x, int y, Vec p) {
            // Taking the offset off before Local keeps it in image directions, whatever the
            // shape's rotation.
            const double d = shape.Distance(shape.Local(p - Vec{s.OffsetX, s.OffsetY}));
            // With Blur 4, coverage is 1 at d = -4, 0.5 on the edge and 0 at d = 4. Blur 0 needs
            // the other branch, as SmoothStep would divide by zero.
            canvas.Blend(x, y, colour, s.Blur > 0 ? 1 - SmoothStep(-s.Blur, s.Blur, d) : Clamp01(0.5 - d));
        });
    }
    const double outline = layer.Stroke ? layer.Stroke->Width / 2 : 0;
    const Colour stroke = layer.Stroke ? Faded(FromRgba(layer.Stroke->Color), layer.Opacity) : Colour{};
    canvas.ForEachIn(shape.Reach().Grown(outline + 1), [&](int x, int y, Vec p) {
        const Vec local = shape.Local(p);
        const double d = shape.Distance(local);
        if (layer.Fill)
            canvas.Blend(x, y, Faded(PaintAt(*layer.Fill, local, shape.Bounds()), layer.Opacity), Clamp01(0.5 - d));
        // At width 4, outline is 2: coverage is 1 up to 1.5 pixels from the edge, 0.5 at 2 and 0
        // from 2.5.
        if (layer.Stroke) canvas.Blend(x, y, stroke, Clamp01(0.5 - (std::abs(d) - outline)));
    });
}

void DrawBackground(Canvas& canvas, const Paint& paint) {
    // Over pixel rows and columns, so the first and last rows are the gradient's two colours.
    const Box box{0.5, 0.5, canvas.Width() - 0.5, canvas.Height() - 0.5};
    canvas.ForEachIn(box, [&](int x, int y, Vec p) { canvas.Blend(x, y, PaintAt(paint, p, box), 1); });
}

}  // namespace

Image ArtRenderer::Render(const ArtDescription& description) {
    Canvas canvas(description.Width, description.Height);
    if (description.Background) DrawBackground(canvas, *description.Background);
    for (const Layer& layer : description.Layers) DrawLayer(canvas, layer);
    return canvas.ToImage();
}

std::vector<uint8_t> ArtRenderer::EncodePng(const Image& image, std::string& error) {
    png_image png{};
    png.version = PNG_IMAGE_VERSION;
    png.width = static_cast<png_uint_32>(image.Width);
    png.height = static_cast<png_uint_32>(image.Height);
    png.format = PNG_FORMAT_RGBA;
    png_alloc_size_t size = 0;
    const auto stride = static_cast<png_int_32>(PNG_IMAGE_ROW_STRIDE(png));
    // Given a null buffer, libpng just works out the size; the second call takes it as the
    // capacity and sets it to the bytes written.
    if (!png_image_write_to_memory(&png, nullptr, &size, 0, image.Pixels.data(), stride, nullptr)) {
        error = png.message;
        png_image_free(&png);
        return {};
    }
    std::vector<uint8_t> bytes(size);
    if (!png_image_write_to_memory(&png, bytes.data(), &size, 0, image.Pixels.data(), stride, nullptr)) {
        error = png.message;
        png_image_free(&png);
        return {};
    }
    bytes.resize(size);
    return bytes;
}

}  // namespace Tools::Art

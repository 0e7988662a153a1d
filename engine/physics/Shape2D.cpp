/*
 * Does the plane geometry behind collider queries: containment, overlap, ray hits and bounding
 * boxes for circles and polygons. Circles are solved by distances, polygons edge by edge through
 * the helpers at the top. Overlaps and Raycast start from Contains, because an edge test alone
 * misses a shape or origin lying wholly inside.
 */
#include "engine/physics/Shape2D.h"

#include <limits>

namespace Engine {

namespace {
// One tolerance serves several measures: cross products, fractions along a segment and, squared,
// the distance to an edge.
constexpr float kEps = 1e-5f;

float Cross(Vector2 a, Vector2 b) { return a.x * b.y - a.y * b.x; }

// Projects p onto the line and clamps to the ends: for p (3, 4) and the segment (0, 0) to (2, 0),
// t is 1.5, clamped to 1, giving (2, 0). A segment of no length gives a.
Vector2 ClosestOnSegment(Vector2 p, Vector2 a, Vector2 b) {
    Vector2 ab = b - a;
    float len2 = ab.sqrMagnitude();
    float t = len2 > 0 ? Mathf::Clamp01(Vector2::Dot(p - a, ab) / len2) : 0.0f;
    return a + ab * t;
}

bool SegmentsIntersect(Vector2 p, Vector2 p2, Vector2 q, Vector2 q2) {
    Vector2 r = p2 - p, s = q2 - q;
    float denom = Cross(r, s);
    Vector2 qp = q - p;
    if (std::fabs(denom) < kEps) {
        // Parallel: touching only when collinear and overlapping.
        if (std::fabs(Cross(qp, r)) > kEps) return false;
        float rr = Vector2::Dot(r, r);
        if (rr < kEps) return (p - q).sqrMagnitude() < kEps;
        // The second segment's ends as fractions of the first: 0 to 4 against 3 to 6 on one line
        // gives 0.75 and 1.5, which meets the range 0 to 1.
        float t0 = Vector2::Dot(qp, r) / rr, t1 = t0 + Vector2::Dot(s, r) / rr;
        return std::max(t0, t1) >= 0 && std::min(t0, t1) <= 1;
    }
    // Solves p + r * t = q + s * u. For (0, 0)-(2, 2) and (0, 2)-(2, 0), denom is -8 and both t
    // and u are 0.5, so they cross at (1, 1).
    float t = Cross(qp, s) / denom, u = Cross(qp, r) / denom;
    return t >= -kEps && t <= 1 + kEps && u >= -kEps && u <= 1 + kEps;
}

bool PolygonContains(const std::vector<Vector2>& pts, Vector2 p) {
    if (pts.size() < 3) return false;
    bool inside = false;
    for (size_t i = 0, j = pts.size() - 1; i < pts.size(); j = i++) {
        Vector2 a = pts[i], b = pts[j];
        if ((ClosestOnSegment(p, a, b) - p).sqrMagnitude() < kEps * kEps) return true;  // on the edge
        // Counts edges crossed to the right of p; an odd number means inside. The uneven y
        // comparison counts a corner shared by two edges once and keeps level edges out of the
        // division.
        if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x) inside = !inside;
    }
    return inside;
}

// Visits every edge, the closing one included, and cannot stop early, so callers carry their
// result in a captured variable.
template <class F>
void ForEachEdge(const std::vector<Vector2>& pts, F f) {
    for (size_t i = 0; i < pts.size(); ++i) f(pts[i], pts[(i + 1) % pts.size()]);
}
}  // namespace

Shape2D Shape2D::Circle(Vector2 c, float r) {
    Shape2D s;
    s.kind = Kind::Circle;
    s.center = c;
    s.radius = std::fabs(r);
    return s;
}

Shape2D Shape2D::Polygon(std::vector<Vector2> pts) {
    Shape2D s;
    s.kind = Kind::Polygon;
    s.points = std::move(pts);
    return s;
}

bool Shape2D::Contains(Vector2 p) const {
    if (kind == Kind::Circle) return (p - center).sqrMagnitude() <= radius * radius;
    return PolygonContains(points, p);
}

bool Shape2D::Overlaps(const Shape2D& o) const {
    if (kind == Kind::Circle && o.kind == Kind::Circle) {
        float r = radius + o.radius;
        return (center - o.center).sqrMagnitude() <= r * r;
    }
    // Swaps the sides so the polygon leads; the other shape is a polygon here, so this happens
    // once.
    if (kind == Kind::Circle) return o.Overlaps(*this);
    if (points.size() < 3) return false;
    if (o.kind == Kind::Circle) {
        if (Contains(o.center)) return true;
        bool near = false;
        ForEachEdge(points, [&](Vector2 a, Vector2 b) {
            near = near || (ClosestOnSegment(o.center, a, b) - o.center).sqrMagnitude() <= o.radius * o.radius;
        });
        return near;
    }
    if (o.points.size() < 3) return false;
    // One point of each is enough: if no edges cross, the outlines are either apart or one holds
    // the other entirely.
    if (Contains(o.points.front()) || o.Contains(points.front())) return true;
    bool crossing = false;
    ForEachEdge(points, [&](Vector2 a, Vector2 b) {
        ForEachEdge(o.points, [&](Vector2 c, Vector2 d) { crossing = crossing || SegmentsIntersect(a, b, c, d); });
    });
    return crossing;
}

bool Shape2D::Raycast(Vector2 origin, Vector2 dir, float maxDistance, float& distance, Vector2& normal) const {
    if (Contains(origin)) {
        distance = 0;
        normal = -dir;
        return true;
    }
    float best = std::numeric_limits<float>::infinity();
    if (kind == Kind::Circle) {
        Vector2 m = origin - center;
        // Roots of t * t + 2 * b * t + c = 0, valid for a unit dir. From (-5, 0) along +x to a
        // circle of radius 2 at the origin, b is -5, c is 21 and disc is 4, so t is 3. The origin
        // is outside by now, so the smaller root is the entry and a negative one means the circle
        // lies behind.
        float b = Vector2::Dot(m, dir), c = m.sqrMagnitude() - radius * radius;
        float disc = b * b - c;
        if (disc < 0) return false;
        float t = -b - std::sqrt(disc);
        if (t < 0 || t > maxDistance) return false;
        distance = t;
        normal = (origin + dir * t - center).normalized();
        return true;
    }
    if (points.size() < 3) return false;
    ForEachEdge(points, [&](Vector2 a, Vector2 b) {
        Vector2 s = b - a;
        float denom = Cross(dir, s);
        if (std::fabs(denom) < kEps) return;
        Vector2 ao = a - origin;
        float t = Cross(ao, s) / denom, u = Cross(ao, dir) / denom;
        if (t >= 0 && t <= maxDistance && u >= -kEps && u <= 1 + kEps && t < best) {
            best = t;
            Vector2 n{-s.y, s.x};
            // Turned against the ray, so the normal does not depend on the winding of the points.
            normal = (Vector2::Dot(n, dir) > 0 ? -n : n).normalized();
        }
    });
    if (!(best <= maxDistance)) return false;
    distance = best;
    return true;
}

Rect Shape2D::BoundingRect() const {
    if (kind == Kind::Circle) return Rect{center.x - radius, center.y - radius, 2 * radius, 2 * radius};
    if (points.empty()) return {};
    Vector2 lo = points.front(), hi = points.front();
    for (Vector2 p : points) {
        lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
        hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
    }
    return Rect::MinMaxRect(lo.x, lo.y, hi.x, hi.y);
}

}  // namespace Engine

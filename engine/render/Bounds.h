/*
 * Stores a box as centre and full size and derives its corners on demand. Growing it from points
 * should start at the first point with zero size, since a default centre would count as a point
 * too.
 */
#pragma once
// An axis-aligned box in world space.
#include "engine/core/Math.h"

namespace Engine {

struct Bounds {
    Vector3 center;
    Vector3 size;
    Vector3 extents() const { return size * 0.5f; }
    Vector3 min() const { return center - extents(); }
    Vector3 max() const { return center + extents(); }
    bool Contains(Vector3 p) const {
        Vector3 lo = min(), hi = max();
        return p.x >= lo.x && p.x <= hi.x && p.y >= lo.y && p.y <= hi.y && p.z >= lo.z && p.z <= hi.z;
    }
    // Grows the box to hold the point.
    void Encapsulate(Vector3 p) {
        Vector3 lo = min(), hi = max();
        lo = {std::min(lo.x, p.x), std::min(lo.y, p.y), std::min(lo.z, p.z)};
        hi = {std::max(hi.x, p.x), std::max(hi.y, p.y), std::max(hi.z, p.z)};
        // Both corners were read before this, as they depend on center and size. On x, centre 0
        // and size 2 grown to 5 gives corners -1 and 5, so centre 2 and size 6.
        center = (lo + hi) * 0.5f;
        size = hi - lo;
    }
};

}  // namespace Engine

/*
 * Casts a world ray against a box that may be turned and scaled, by taking the ray into local
 * space and clipping it against the box's three pairs of planes. The ray is inside from the last
 * plane it enters to the first it leaves; if that range is empty, it misses.
 */
#include "engine/physics/BoxCollider.h"

#include <limits>

#include "engine/core/Transform.h"

namespace Engine {

bool BoxCollider::Raycast(const Ray& ray, float maxDistance, float& distance, Vector3& normal) const {
    Matrix4x4 toWorld = transform() ? transform()->localToWorldMatrix() : Matrix4x4{};
    Matrix4x4 toLocal = toWorld.Inverse();
    // Distances stay in world units: the local direction is not renormalized.
    Vector3 o = toLocal.MultiplyPoint(ray.origin), d = toLocal.MultiplyVector(ray.direction);
    Vector3 lo = center - size * 0.5f, hi = center + size * 0.5f;
    float tNear = -std::numeric_limits<float>::infinity(), tFar = std::numeric_limits<float>::infinity();
    int axisNear = -1;
    float sign = 0;
    const float os[3] = {o.x, o.y, o.z}, ds[3] = {d.x, d.y, d.z}, los[3] = {lo.x, lo.y, lo.z}, his[3] = {hi.x, hi.y, hi.z};
    for (int a = 0; a < 3; ++a) {
        // A ray parallel to a pair of planes never crosses them: it misses when it starts outside
        // them, and otherwise this axis sets no limit.
        if (std::fabs(ds[a]) < 1e-9f) {
            if (os[a] < los[a] || os[a] > his[a]) return false;
            continue;
        }
        // For sides at -1 and 1, an origin of 3 and a direction of -1 give 4 and 2; the swap makes
        // 2 the entry, on the positive side.
        float t1 = (los[a] - os[a]) / ds[a], t2 = (his[a] - os[a]) / ds[a];
        float s = -1;
        if (t1 > t2) {
            std::swap(t1, t2);
            s = 1;
        }
        if (t1 > tNear) {
            tNear = t1;
            axisNear = a;
            sign = s;
        }
        tFar = std::min(tFar, t2);
        if (tNear > tFar) return false;
    }
    // The whole box lies behind the origin.
    if (tFar < 0) return false;
    float t = tNear >= 0 ? tNear : 0;  // an origin inside hits at once
    if (t > maxDistance) return false;
    distance = t;
    Vector3 n{};
    if (axisNear == 0) n.x = sign;
    if (axisNear == 1) n.y = sign;
    if (axisNear == 2) n.z = sign;
    normal = tNear >= 0 ? toWorld.MultiplyVector(n).normalized() : -ray.direction;
    return true;
}

}  // namespace Engine

/*
 * Implements the longer rotation and matrix routines on plain values, with no shared state. Euler
 * angles become quaternions, quaternions rotate vectors, and TRS turns a rotation into matrix
 * columns by rotating the scaled axes. Matrices act on column vectors, with the translation in the
 * fourth column.
 */
#include "engine/core/Math.h"

namespace Engine {

Quaternion Quaternion::AngleAxis(float deg, Vector3 axis) {
    Vector3 n = axis.normalized();
    // A quaternion holds half the angle: 90 degrees about up gives (0, 0.7071, 0, 0.7071).
    float h = deg * Mathf::Deg2Rad * 0.5f;
    float s = std::sin(h);
    return {n.x * s, n.y * s, n.z * s, std::cos(h)};
}

Quaternion Quaternion::LookRotation(Vector3 forward, Vector3 upwards) {
    Vector3 f = forward.normalized();
    if (f.sqrMagnitude() == 0) return identity();
    Vector3 r = Vector3::Cross(upwards, f).normalized();
    if (r.sqrMagnitude() == 0) {
        // Up along the forward: any axis across the forward serves.
        Vector3 other = std::fabs(f.x) < 0.9f ? Vector3::right() : Vector3::up();
        // The 0.9 test keeps the helper axis well away from f, so this cross product cannot be
        // zero. For f = (0, 1, 0) the helper is right and r becomes (0, 0, 1).
        r = Vector3::Cross(other, f).normalized();
    }
    Vector3 u = Vector3::Cross(f, r);
    // The matrix with columns r, u, f, as a quaternion.
    float trace = r.x + u.y + f.z;
    Quaternion q;
    // The branches pick a component that is surely not small, since s divides the others. Facing
    // (0, 0, -1) gives a trace of -1 and u.y = 1 as the largest diagonal entry, so s = 4 and q =
    // (0, 1, 0, 0).
    if (trace > 0) {
        float s = std::sqrt(trace + 1.0f) * 2.0f;
        q = {(u.z - f.y) / s, (f.x - r.z) / s, (r.y - u.x) / s, 0.25f * s};
    } else if (r.x > u.y && r.x > f.z) {
        float s = std::sqrt(1.0f + r.x - u.y - f.z) * 2.0f;
        q = {0.25f * s, (u.x + r.y) / s, (f.x + r.z) / s, (u.z - f.y) / s};
    } else if (u.y > f.z) {
        float s = std::sqrt(1.0f + u.y - r.x - f.z) * 2.0f;
        q = {(u.x + r.y) / s, 0.25f * s, (f.y + u.z) / s, (f.x - r.z) / s};
    } else {
        float s = std::sqrt(1.0f + f.z - r.x - u.y) * 2.0f;
        q = {(f.x + r.z) / s, (f.y + u.z) / s, 0.25f * s, (r.y - u.x) / s};
    }
    return q;
}

Quaternion Quaternion::Euler(Vector3 deg) {
    Quaternion qx = AngleAxis(deg.x, Vector3::right());
    Quaternion qy = AngleAxis(deg.y, Vector3::up());
    Quaternion qz = AngleAxis(deg.z, Vector3::forward());
    // The rightmost factor turns first. eulerAngles inverts exactly this order, so the two must
    // change together.
    return qy * qx * qz;
}

Vector3 Quaternion::eulerAngles() const {
    // Inverse of Euler(): R = Ry * Rx * Rz.
    float sinX = 2.0f * (w * x - y * z);
    // Rounding can push the sine just past 1, where asin would return NaN.
    sinX = Mathf::Clamp(sinX, -1.0f, 1.0f);
    float ex, ey, ez;
    // At 90 degrees of pitch, yaw and roll turn about the same line and cannot be told apart. Roll
    // is set to 0 and yaw takes the combined turn: Euler(90, 30, 10) reads back as (90, 20, 0).
    if (std::fabs(sinX) > 0.99999f) {
        ex = std::copysign(90.0f, sinX);
        ey = std::atan2(2.0f * (x * z - w * y), 1.0f - 2.0f * (y * y + z * z)) * Mathf::Rad2Deg;
        ey = -ey;
        ez = 0;
    } else {
        ex = std::asin(sinX) * Mathf::Rad2Deg;
        ey = std::atan2(2.0f * (w * y + x * z), 1.0f - 2.0f * (x * x + y * y)) * Mathf::Rad2Deg;
        ez = std::atan2(2.0f * (w * z + x * y), 1.0f - 2.0f * (x * x + z * z)) * Mathf::Rad2Deg;
    }
    auto wrap = [](float a) {
        // fmod keeps the sign, so -30 needs the added 360 to become 330. Values a hair under 360
        // count as 0.
        a = std::fmod(a, 360.0f);
        if (a < 0) a += 360.0f;
        if (a >= 359.9999f) a = 0;
        return a;
    };
    return {wrap(ex), wrap(ey), wrap(ez)};
}

Vector3 operator*(Quaternion q, Vector3 v) {
    Vector3 u{q.x, q.y, q.z};
    // Equals q * v * inverse(q) for a unit quaternion, with fewer multiplications. A quarter turn
    // about up takes (0, 0, 1) to (1, 0, 0).
    Vector3 t = Vector3::Cross(u, v) * 2.0f;
    return v + t * q.w + Vector3::Cross(u, t);
}

Matrix4x4 Matrix4x4::TRS(Vector3 t, Quaternion r, Vector3 s) {
    Matrix4x4 o;
    // Each column is a scaled axis after rotation, so points are scaled first, then rotated, then
    // moved. The bottom row keeps its default 0, 0, 0, 1.
    Vector3 cx = r * Vector3{s.x, 0, 0};
    Vector3 cy = r * Vector3{0, s.y, 0};
    Vector3 cz = r * Vector3{0, 0, s.z};
    o.m[0][0] = cx.x; o.m[1][0] = cx.y; o.m[2][0] = cx.z;
    o.m[0][1] = cy.x; o.m[1][1] = cy.y; o.m[2][1] = cy.z;
    o.m[0][2] = cz.x; o.m[1][2] = cz.y; o.m[2][2] = cz.z;
    o.m[0][3] = t.x; o.m[1][3] = t.y; o.m[2][3] = t.z;
    return o;
}

// The product applies b first and then a, so a parent's matrix goes on the left.
Matrix4x4 operator*(const Matrix4x4& a, const Matrix4x4& b) {
    Matrix4x4 o;
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j) {
            float s = 0;
            for (int k = 0; k < 4; ++k) s += a.m[i][k] * b.m[k][j];
            o.m[i][j] = s;
        }
    return o;
}

// The bottom row is ignored and nothing is divided by w, so this suits affine matrices and not
// projections.
Vector3 Matrix4x4::MultiplyPoint(Vector3 p) const {
    return {m[0][0] * p.x + m[0][1] * p.y + m[0][2] * p.z + m[0][3],
            m[1][0] * p.x + m[1][1] * p.y + m[1][2] * p.z + m[1][3],
            m[2][0] * p.x + m[2][1] * p.y + m[2][2] * p.z + m[2][3]};
}

// Leaves out the translation column, as directions and offsets need.
Vector3 Matrix4x4::MultiplyVector(Vector3 v) const {
    return {m[0][0] * v.x + m[0][1] * v.y + m[0][2] * v.z, m[1][0] * v.x + m[1][1] * v.y + m[1][2] * v.z,
            m[2][0] * v.x + m[2][1] * v.y + m[2][2] * v.z};
}

Matrix4x4 Matrix4x4::Inverse() const {
    // Gauss-Jordan on a copy; a singular matrix (zero scale) yields all zeros.
    double a[4][8];
    // The left half starts as the matrix and the right half as the identity. Row steps that turn
    // the left into the identity turn the right into the inverse.
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 8; ++j) a[i][j] = j < 4 ? m[i][j] : (j - 4 == i ? 1.0 : 0.0);
    for (int c = 0; c < 4; ++c) {
        // Takes the largest remaining entry of the column as pivot, which limits rounding error
        // and avoids dividing by a zero on the diagonal.
        int p = c;
        for (int r = c + 1; r < 4; ++r)
            if (std::fabs(a[r][c]) > std::fabs(a[p][c])) p = r;
        if (std::fabs(a[p][c]) < 1e-12) {
            Matrix4x4 z;
            for (auto& row : z.m)
                for (float& v : row) v = 0;
            return z;
        }
        if (p != c)
            for (int j = 0; j < 8; ++j) std::swap(a[p][j], a[c][j]);
        double d = a[c][c];
        for (int j = 0; j < 8; ++j) a[c][j] /= d;
        for (int r = 0; r < 4; ++r)
            if (r != c) {
                // Saved before the loop, because the first subtractions overwrite a[r][c].
                double f = a[r][c];
                for (int j = 0; j < 8; ++j) a[r][j] -= f * a[c][j];
            }
    }
    Matrix4x4 o;
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j) o.m[i][j] = static_cast<float>(a[i][j + 4]);
    return o;
}

}  // namespace Engine

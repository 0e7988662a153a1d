/*
 * Builds tweens for a transform's position, rotation and scale from pairs of getter and setter
 * functions. Plain vector properties go straight to StartObjectTween, and single axes go through
 * RunAxis, which edits one component of the whole vector. Rotations, paths and punches need more:
 * they take a core from MakeObjectTween, install an adjustEnd hook that settles the end value once
 * the start is known, and in the last two cases a curve that replaces straight interpolation.
 * These hooks are set before DOTween::Start receives the core.
 */
#include "engine/tween/TransformTweens.h"

#include <cmath>
#include <memory>

#include "engine/tween/DOTween.h"
#include "engine/tween/ObjectTween.h"

namespace Engine {

namespace {

// One axis of a vector property, through whole-vector accessors.
template <class Get, class Set>
Tween RunAxis(Transform* t, const char* helper, int axis, Get get, Set set, float endValue, float duration) {
    // Returns a reference, so the same lambda serves for reading and writing; any axis other than
    // 0 or 1 means z.
    auto component = [axis](Vector3& v) -> float& { return axis == 0 ? v.x : axis == 1 ? v.y : v.z; };
    return detail::StartObjectTween<float>(
        t, helper, [get, component](Transform& tr) { Vector3 v = get(tr); return component(v); },
        [get, set, component](Transform& tr, float value) {
            // Reads the vector afresh at each step and replaces one component, so tweens on other
            // axes of the same property can run side by side without undoing each other.
            Vector3 v = get(tr);
            component(v) = value;
            set(tr, v);
        },
        endValue, duration);
}

// Free functions with one common shape, so that the helpers below can take any property as a
// getter and setter pair.
Vector3 Position(Transform& t) { return t.position(); }
void SetPosition(Transform& t, Vector3 v) { t.SetPosition(v); }
Vector3 LocalPosition(Transform& t) { return t.localPosition(); }
void SetLocalPosition(Transform& t, Vector3 v) { t.SetLocalPosition(v); }
Vector3 LocalScale(Transform& t) { return t.localScale(); }
void SetLocalScale(Transform& t, Vector3 v) { t.SetLocalScale(v); }
Vector3 Euler(Transform& t) { return t.eulerAngles(); }
void SetEuler(Transform& t, Vector3 v) { t.SetEulerAngles(v); }
Vector3 LocalEuler(Transform& t) { return t.localEulerAngles(); }
void SetLocalEuler(Transform& t, Vector3 v) { t.SetLocalEulerAngles(v); }

template <class Get, class Set>
Tween Rotate(Transform* t, const char* helper, Get get, Set set, Vector3 endValue, float duration, RotateMode mode) {
    auto core = detail::MakeObjectTween<Vector3>(t, helper, get, set, endValue, duration);
    if (!core) return Tween();
    // Moves the end to the equivalent angle nearest the start: from 350 to 10 the difference is
    // 20, so the end becomes 370 and the tween turns 20 degrees forwards instead of 340 back.
    // FastBeyond360 skips this and keeps the given angles.
    if (mode == RotateMode::Fast)
        core->adjustEnd = [](const Vector3& start, Vector3& end, bool) {
            end = {start.x + Mathf::DeltaAngle(start.x, end.x), start.y + Mathf::DeltaAngle(start.y, end.y),
                   start.z + Mathf::DeltaAngle(start.z, end.z)};
        };
    return DOTween::Start(core);
}

template <class Get, class Set>
Tween Path(Transform* t, const char* helper, Get get, Set set, std::vector<Vector3> waypoints, float duration) {
    // Must come first, because back() below is undefined on an empty vector.
    if (waypoints.empty()) return DOTween::Fail(std::string(helper) + ": the path has no waypoints");
    // The last waypoint is only a provisional end value; adjustEnd sets the final one.
    auto core = detail::MakeObjectTween<Vector3>(t, helper, get, set, waypoints.back(), duration);
    if (!core) return Tween();
    // Shared by the two closures: the full polyline, known once the start is.
    auto points = std::make_shared<std::vector<Vector3>>();
    core->adjustEnd = [points, waypoints](const Vector3& start, Vector3& end, bool relative) {
        // assign drops any points from an earlier run, so the polyline never grows when the hook
        // runs again. For a relative path from (1,0,0), waypoint (2,0,0) becomes (3,0,0).
        points->assign(1, start);
        for (const Vector3& w : waypoints) points->push_back(relative ? start + w : w);
        end = points->back();
    };
    core->curve = [points](const Vector3& from, const Vector3& to, float eased) {
        // Without a polyline there is no front() to read, so this falls back to a straight line.
        if (points->empty()) return Vector3::LerpUnclamped(from, to, eased);
        // Zero while `from` is the recorded start. If a loop begins at x = 5 on a path recorded
        // from x = 0, every point moves by 5.
        Vector3 offset = from - points->front();  // incremental loops shift the whole path
        return detail::PointAlongPath(*points, eased) + offset;
    };
    return DOTween::Start(core);
}

}  // namespace

namespace detail {

// Measures the whole line, then walks it segment by segment. For (0,0,0), (3,0,0), (3,4,0) the
// length is 7, so fraction 0.5 leaves 3.5; the first segment uses 3 and the remaining 0.5 of 4
// gives (3,0.5,0). Fractions outside 0..1 are clamped, so an overshooting ease stops at the ends
// of the path.
Vector3 PointAlongPath(const std::vector<Vector3>& points, float fraction) {
    if (points.empty()) return {};
    float total = 0;
    for (size_t i = 1; i < points.size(); ++i) total += Vector3::Distance(points[i - 1], points[i]);
    // All points coincide, so there is no length to divide up.
    if (total <= 0) return points.back();
    float remaining = Mathf::Clamp01(fraction) * total;
    for (size_t i = 1; i < points.size(); ++i) {
        float segment = Vector3::Distance(points[i - 1], points[i]);
        // The segment > 0 test avoids dividing zero by zero on repeated waypoints.
        if (remaining <= segment && segment > 0) return Vector3::Lerp(points[i - 1], points[i], remaining / segment);
        remaining -= segment;
    }
    // Reached when rounding leaves a small remainder past the last segment.
    return points.back();
}

// A sine fading by (1 - t). With vibrato 1, t = 0.25 gives 0.75 and t = 0.75 gives -0.25, which
// elasticity 0.5 reduces to -0.125; elasticity 0 removes the negative swings.
float PunchShape(float t, int vibrato, float elasticity) {
    // Written as a negation so that NaN also gives 0; the exact 0 at both ends brings the value
    // back to its start.
    if (!(t > 0) || t >= 1) return 0;
    float cycles = static_cast<float>(vibrato > 0 ? vibrato : 1);
    float s = std::sin(2 * Mathf::PI * cycles * t) * (1 - t);
    if (s < 0) s *= Mathf::Clamp01(elasticity);
    return s;
}

}  // namespace detail

Tween DOMove(Transform* t, Vector3 endValue, float duration) {
    return detail::StartObjectTween<Vector3>(t, "DOMove", Position, SetPosition, endValue, duration);
}
// The axis variants pass an index to RunAxis: 0 for x, 1 for y, 2 for z. The name serves only the
// error log.
Tween DOMoveX(Transform* t, float endValue, float duration) {
    return RunAxis(t, "DOMoveX", 0, Position, SetPosition, endValue, duration);
}
Tween DOMoveY(Transform* t, float endValue, float duration) {
    return RunAxis(t, "DOMoveY", 1, Position, SetPosition, endValue, duration);
}
Tween DOMoveZ(Transform* t, float endValue, float duration) {
    return RunAxis(t, "DOMoveZ", 2, Position, SetPosition, endValue, duration);
}
Tween DOLocalMove(Transform* t, Vector3 endValue, float duration) {
    return detail::StartObjectTween<Vector3>(t, "DOLocalMove", LocalPosition, SetLocalPosition, endValue, duration);
}
Tween DOLocalMoveX(Transform* t, float endValue, float duration) {
    return RunAxis(t, "DOLocalMoveX", 0, LocalPosition, SetLocalPosition, endValue, duration);
}
Tween DOLocalMoveY(Transform* t, float endValue, float duration) {
    return RunAxis(t, "DOLocalMoveY", 1, LocalPosition, SetLocalPosition, endValue, duration);
}
Tween DOLocalMoveZ(Transform* t, float endValue, float duration) {
    return RunAxis(t, "DOLocalMoveZ", 2, LocalPosition, SetLocalPosition, endValue, duration);
}

// Uniform scale: 2 becomes {2, 2, 2}, and a missing transform is reported by the vector overload.
Tween DOScale(Transform* t, float endValue, float duration) {
    return DOScale(t, Vector3{endValue, endValue, endValue}, duration);
}
Tween DOScale(Transform* t, Vector3 endValue, float duration) {
    return detail::StartObjectTween<Vector3>(t, "DOScale", LocalScale, SetLocalScale, endValue, duration);
}
Tween DOScaleX(Transform* t, float endValue, float duration) {
    return RunAxis(t, "DOScaleX", 0, LocalScale, SetLocalScale, endValue, duration);
}
Tween DOScaleY(Transform* t, float endValue, float duration) {
    return RunAxis(t, "DOScaleY", 1, LocalScale, SetLocalScale, endValue, duration);
}
Tween DOScaleZ(Transform* t, float endValue, float duration) {
    return RunAxis(t, "DOScaleZ", 2, LocalScale, SetLocalScale, endValue, duration);
}

Tween DORotate(Transform* t, Vector3 endValue, float duration, RotateMode mode) {
    return Rotate(t, "DORotate", Euler, SetEuler, endValue, duration, mode);
}
Tween DOLocalRotate(Transform* t, Vector3 endValue, float duration, RotateMode mode) {
    return Rotate(t, "DOLocalRotate", LocalEuler, SetLocalEuler, endValue, duration, mode);
}

Tween DOPunchScale(Transform* t, Vector3 punch, float duration, int vibrato, float elasticity) {
    auto core = detail::MakeObjectTween<Vector3>(t, "DOPunchScale", LocalScale, SetLocalScale, punch, duration);
    if (!core) return Tween();
    // The punch is an offset, not a destination, so the end becomes the start scale and the curve
    // uses its own captured copy of the punch.
    core->adjustEnd = [](const Vector3& start, Vector3& end, bool) { end = start; };
    core->curve = [punch, vibrato, elasticity](const Vector3& from, const Vector3&, float eased) {
        // With scale 1, punch 0.5 and a shape of 0.75 the result is 1.375.
        return from + punch * detail::PunchShape(eased, vibrato, elasticity);
    };
    return DOTween::Start(core);
}

// The path type is ignored, as Linear is its single value.
Tween DOPath(Transform* t, std::vector<Vector3> waypoints, float duration, PathType) {
    return Path(t, "DOPath", Position, SetPosition, std::move(waypoints), duration);
}
Tween DOLocalPath(Transform* t, std::vector<Vector3> waypoints, float duration, PathType) {
    return Path(t, "DOLocalPath", LocalPosition, SetLocalPosition, std::move(waypoints), duration);
}

// Picks the overload of Kill that matches by target, and returns its count of killed tweens.
int DOKill(const Object* target, bool complete) { return DOTween::Kill(target, complete); }

}  // namespace Engine

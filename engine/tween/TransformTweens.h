#pragma once
// Tweens of a Transform, as free functions taking the transform first (found by argument lookup):
//   DOMove(transform, {0, 3, 0}, 0.5f).SetEase(Ease::OutBack).OnComplete([] { ... });
//   DOKill(transform);
// Each targets its transform, so DOKill / DOTween::Kill(transform) end it and destroying the
// object kills it without completion. A null transform gives an error log and an empty handle.
#include <vector>

#include "engine/core/Transform.h"
#include "engine/tween/Tween.h"

namespace Engine {

// Fast: the shortest way (each angle turns at most 180 degrees). FastBeyond360: the angles are
// tweened as given, so 720 turns twice.
enum class RotateMode { Fast, FastBeyond360 };
// Waypoints joined by straight segments.
enum class PathType { Linear };

Tween DOMove(Transform* transform, Vector3 endValue, float duration);
Tween DOMoveX(Transform* transform, float endValue, float duration);
Tween DOMoveY(Transform* transform, float endValue, float duration);
Tween DOMoveZ(Transform* transform, float endValue, float duration);
Tween DOLocalMove(Transform* transform, Vector3 endValue, float duration);
Tween DOLocalMoveX(Transform* transform, float endValue, float duration);
Tween DOLocalMoveY(Transform* transform, float endValue, float duration);
Tween DOLocalMoveZ(Transform* transform, float endValue, float duration);

// Local scale.
Tween DOScale(Transform* transform, float endValue, float duration);
Tween DOScale(Transform* transform, Vector3 endValue, float duration);
Tween DOScaleX(Transform* transform, float endValue, float duration);
Tween DOScaleY(Transform* transform, float endValue, float duration);
Tween DOScaleZ(Transform* transform, float endValue, float duration);

// Euler angles in degrees (world or local).
Tween DORotate(Transform* transform, Vector3 endValue, float duration, RotateMode mode = RotateMode::Fast);
Tween DOLocalRotate(Transform* transform, Vector3 endValue, float duration, RotateMode mode = RotateMode::Fast);

// Shakes the local scale by punch and comes back to where it started: `vibrato` oscillations over
// the duration with a linearly fading amplitude; elasticity (0..1) scales the swing past the start.
Tween DOPunchScale(Transform* transform, Vector3 punch, float duration, int vibrato = 10, float elasticity = 1);

// From where the transform is when the tween starts through every waypoint, at constant speed along
// the whole path (the ease then shapes the progress). SetRelative offsets the waypoints by the start.
Tween DOPath(Transform* transform, std::vector<Vector3> waypoints, float duration, PathType type = PathType::Linear);
Tween DOLocalPath(Transform* transform, std::vector<Vector3> waypoints, float duration,
                  PathType type = PathType::Linear);

// Kills every tween targeting the object (a transform, a graphic, anything used with SetTarget).
int DOKill(const Object* target, bool complete = false);

namespace detail {
// The point at a fraction (0..1) of a polyline's length.
Vector3 PointAlongPath(const std::vector<Vector3>& points, float fraction);
// The punch offset factor at a progress t: a decaying oscillation that is 0 at both ends.
float PunchShape(float t, int vibrato, float elasticity);
}  // namespace detail

}  // namespace Engine

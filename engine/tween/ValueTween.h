/*
 * Implements a tween that reads a start value once, then writes an interpolated value through a
 * setter on each move. TweenCore calls Startup when the delay is over and ApplyLoop with a loop
 * index and a time inside that loop; the eased progress goes to the custom curve if there is one,
 * otherwise to TweenLerp. The overloaded add and scale helpers supply the arithmetic, so a further
 * value type needs those two plus whatever the generic subtract and lerp can build from them.
 */
#pragma once
// A tween of one value through a getter and a setter: float, int, Vector2, Vector3 or Color.
#include <cmath>
#include <functional>
#include <utility>

#include "engine/core/Math.h"
#include "engine/tween/TweenCore.h"

namespace Engine::detail {

inline float TweenAdd(float a, float b) { return a + b; }
inline int TweenAdd(int a, int b) { return a + b; }
inline Vector2 TweenAdd(Vector2 a, Vector2 b) { return {a.x + b.x, a.y + b.y}; }
inline Vector3 TweenAdd(Vector3 a, Vector3 b) { return a + b; }
inline Color TweenAdd(Color a, Color b) { return {a.r + b.r, a.g + b.g, a.b + b.b, a.a + b.a}; }

inline float TweenScale(float a, float s) { return a * s; }
// Rounds to the nearest integer, halves away from zero: 5 scaled by 0.5 gives 3.
inline int TweenScale(int a, float s) { return static_cast<int>(std::lround(static_cast<double>(a) * s)); }
inline Vector2 TweenScale(Vector2 a, float s) { return {a.x * s, a.y * s}; }
inline Vector3 TweenScale(Vector3 a, float s) { return a * s; }
inline Color TweenScale(Color a, float s) { return {a.r * s, a.g * s, a.b * s, a.a * s}; }

template <class T>
T TweenSub(T a, T b) {
    return TweenAdd(a, TweenScale(b, -1.0f));
}
// Unclamped, so overshooting eases overshoot; integers round to the nearest.
inline float TweenLerp(float a, float b, float t) { return a + (b - a) * t; }
// Computed in double, since a float cannot hold every large int exactly. From 0 to 5 at 0.5 the
// result is 2.5, rounded to 3.
inline int TweenLerp(int a, int b, float t) {
    return static_cast<int>(std::lround(static_cast<double>(a) + static_cast<double>(b - a) * t));
}
// Serves the vectors and Color; for float and int the non-template overloads above are preferred.
template <class T>
T TweenLerp(T a, T b, float t) {
    return TweenAdd(a, TweenScale(TweenSub(b, a), t));
}

template <class T>
class ValueTween final : public TweenCore {
public:
    using Getter = std::function<T()>;
    using Setter = std::function<void(T)>;
    // A custom shape (punches, paths): the value for the start, the end and the eased progress.
    using Curve = std::function<T(const T& start, const T& end, float eased)>;
    // Adjusts the end once the start is known (shortest-way rotations, paths).
    using EndAdjust = std::function<void(const T& start, T& end, bool relative)>;

    // A negative, infinite or NaN duration becomes 0, which makes the tween reach its end on its
    // first move.
    ValueTween(Getter getter, Setter setter, T endValue, float duration)
        : _getter(std::move(getter)), _setter(std::move(setter)), _endValue(endValue),
          _duration(duration > 0 && std::isfinite(duration) ? duration : 0) {}

    Curve curve;
    EndAdjust adjustEnd;

    double LoopDuration() const override { return _duration; }
    const T& StartValue() const { return _start; }
    const T& EndValue() const { return _end; }

    void Release() override {
        TweenCore::Release();
        // The getter and setter often capture objects too. Startup and ApplyLoop test both for
        // null, so a later call does nothing with them.
        _getter = nullptr;
        _setter = nullptr;
        curve = nullptr;
        adjustEnd = nullptr;
    }

protected:
    void Startup() override {
        // Read here and not in the constructor, so changes made during the delay count. A relative
        // tween with start 2 and end value 3 ends at 5.
        if (_getter) _start = _getter();
        _end = relative ? TweenAdd(_start, _endValue) : _endValue;
        if (adjustEnd) adjustEnd(_start, _end, relative);
    }
    void ApplyLoop(int loopIndex, double inLoop) override {
        // A zero-length tween is shown at its end, although GotoPosition passes 0 as the time.
        double t = _duration > 0 ? inLoop / _duration : 1.0;
        // Odd yoyo loops run backwards: a quarter into loop 1, t is 0.75. Flipping before easing
        // makes the way back retrace the same curve.
        if (loopType == LoopType::Yoyo && loopIndex % 2 == 1) t = 1.0 - t;
        float eased = Easing::Evaluate(ease, static_cast<float>(t));
        T from = _start, to = _end;
        if (loopType == LoopType::Incremental && loopIndex > 0) {
            // Each incremental loop starts where the previous one ended: from 0 to 10, loop 2 runs
            // from 20 to 30.
            T offset = TweenScale(TweenSub(_end, _start), static_cast<float>(loopIndex));
            from = TweenAdd(from, offset);
            to = TweenAdd(to, offset);
        }
        T value = curve ? curve(from, to, eased) : TweenLerp(from, to, eased);
        if (_setter) _setter(value);
    }

private:
    Getter _getter;
    Setter _setter;
    T _endValue;
    T _start{};
    T _end{};
    float _duration;
};

}  // namespace Engine::detail

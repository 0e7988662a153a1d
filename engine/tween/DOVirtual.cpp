/*
 * Turns a delay or a range of numbers into tweens that need no engine object. Each factory refuses
 * an empty callback through DOTween::Fail, and otherwise builds a core and passes it to
 * DOTween::Start, whose handle the caller gets.
 */
#include "engine/tween/DOVirtual.h"

#include <cmath>

#include "engine/tween/DOTween.h"

namespace Engine {

namespace {
// A tween of nothing: only its timing and callbacks matter.
class IntervalTween final : public detail::TweenCore {
public:
    // The comparison is false for NaN, so NaN, negative and infinite delays all become 0.
    IntervalTween(float seconds, std::function<void()> action)
        : _seconds(seconds > 0 && std::isfinite(seconds) ? seconds : 0) {
        ease = Ease::Linear;
        loopAction = std::move(action);
    }
    double LoopDuration() const override { return _seconds; }

protected:
    // There is no value to write; the callback travels in loopAction instead.
    void ApplyLoop(int, double) override {}

private:
    double _seconds;
};
}  // namespace

Tween DOVirtual::DelayedCall(float delay, std::function<void()> callback, bool ignoreTimeScale) {
    if (!callback) return DOTween::Fail("DOVirtual.DelayedCall: the callback is empty");
    auto core = std::make_shared<IntervalTween>(delay, std::move(callback));
    core->independentUpdate = ignoreTimeScale;
    return DOTween::Start(core);
}

Tween DOVirtual::Float(float from, float to, float duration, std::function<void(float)> onVirtualUpdate) {
    if (!onVirtualUpdate) return DOTween::Fail("DOVirtual.Float: the update callback is empty");
    // The getter returns a captured copy, so the start value is `from` whenever the tween begins.
    return DOTween::Start(
        std::make_shared<detail::ValueTween<float>>([from] { return from; }, std::move(onVirtualUpdate), to, duration));
}

Tween DOVirtual::Int(int from, int to, float duration, std::function<void(int)> onVirtualUpdate) {
    if (!onVirtualUpdate) return DOTween::Fail("DOVirtual.Int: the update callback is empty");
    return DOTween::Start(
        std::make_shared<detail::ValueTween<int>>([from] { return from; }, std::move(onVirtualUpdate), to, duration));
}

}  // namespace Engine

#pragma once
// A handle to a tween. Options chain fluently and return the handle:
//   Tween t = DOMove(transform, {0, 2, 0}, 0.5f).SetEase(Ease::OutBack).SetDelay(0.1f).OnComplete([] { ... });
// Handles are cheap to copy and safe after the tween has died: every option and control call is
// then harmless and the queries read as inactive. A routine waits for a tween with
// co_await WaitForCompletion(t) (or co_await t): it resumes once the tween completed or was killed.
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <utility>

#include "engine/core/Routine.h"
#include "engine/tween/TweenCore.h"

namespace Engine {

template <class Self>
class TweenOptions {
public:
    // Seconds before the tween starts; start values are taken when it ends.
    Self& SetDelay(float seconds) { return Set([&](auto& c) { c.delay = seconds > 0 ? seconds : 0; }); }
    Self& SetEase(Ease ease) { return Set([&](auto& c) { c.ease = ease; }); }
    // count -1 loops for ever (inside a sequence: once); 0 counts as 1.
    Self& SetLoops(int count, LoopType type = LoopType::Restart) {
        return Set([&](auto& c) {
            c.loops = count < 0 ? -1 : count;
            c.loopType = type;
        });
    }
    // The end value is an offset from the start value taken when the tween starts (after its delay).
    Self& SetRelative(bool isRelative = true) { return Set([&](auto& c) { c.relative = isRelative; }); }
    // True: runs on unscaled time (not slowed or stopped by Time::timeScale).
    Self& SetUpdate(bool isIndependentUpdate) { return Set([&](auto& c) { c.independentUpdate = isIndependentUpdate; }); }
    // False keeps the tween alive after completion so it can be restarted.
    Self& SetAutoKill(bool autoKill) { return Set([&](auto& c) { c.autoKill = autoKill; }); }
    Self& SetId(std::string id) {
        return Set([&](auto& c) { c.id = TweenId{TweenId::Kind::Text, std::move(id), 0}; });
    }
    Self& SetId(const char* id) { return SetId(std::string(id ? id : "")); }
    Self& SetId(int id) { return Set([&](auto& c) { c.id = TweenId{TweenId::Kind::Number, {}, id}; }); }
    // Anything to kill by; an engine object also ends the tween (without completion) once destroyed.
    template <class T>
    Self& SetTarget(const T* target) {
        return Set([&](auto& c) { c.SetTarget(target); });
    }

    Self& OnStart(std::function<void()> fn) { return Set([&](auto& c) { c.onStart = std::move(fn); }); }
    Self& OnUpdate(std::function<void()> fn) { return Set([&](auto& c) { c.onUpdate = std::move(fn); }); }
    Self& OnStepComplete(std::function<void()> fn) { return Set([&](auto& c) { c.onStepComplete = std::move(fn); }); }
    Self& OnComplete(std::function<void()> fn) { return Set([&](auto& c) { c.onComplete = std::move(fn); }); }
    Self& OnKill(std::function<void()> fn) { return Set([&](auto& c) { c.onKill = std::move(fn); }); }

    // Alive (not killed). A completed tween is killed unless SetAutoKill(false).
    bool IsActive() const { return _core && !_core->killed; }
    bool IsPlaying() const { return IsActive() && _core->playing && !_core->complete; }
    bool IsComplete() const { return _core && _core->complete; }
    // Complete or dead: what an awaiting routine polls.
    bool IsCompleted() const { return !IsActive() || _core->complete; }
    explicit operator bool() const { return IsActive(); }

    void Pause() {
        if (IsActive()) _core->playing = false;
    }
    void Play() {
        if (IsActive()) _core->playing = true;
    }
    void Restart() {
        if (_core && !_core->nested) _core->Restart();
    }
    void Complete() {
        if (_core && !_core->nested) _core->Complete();
    }
    // complete=true first jumps to the end and runs the completion callbacks.
    void Kill(bool complete = false) {
        if (!_core || _core->killed) return;
        if (complete) _core->Complete();
        _core->Kill(true);
    }

    // Seconds played after the delay: over every loop, or inside the running loop.
    float Elapsed(bool includeLoops = true) const {
        if (!_core) return 0;
        if (includeLoops) return static_cast<float>(_core->position);
        double d = _core->LoopDuration();
        if (_core->complete || d <= 0) return static_cast<float>(d > 0 ? d : 0);
        return static_cast<float>(_core->position - d * _core->completedLoops);
    }
    // One loop, or all of them (infinity for endless loops); without the delay.
    float Duration(bool includeLoops = true) const {
        if (!_core) return 0;
        return static_cast<float>(includeLoops ? _core->FullDuration() : _core->LoopDuration());
    }
    int CompletedLoops() const { return _core ? _core->completedLoops : 0; }
    float Delay() const { return _core ? _core->delay : 0; }

    const std::shared_ptr<detail::TweenCore>& Core() const { return _core; }

protected:
    TweenOptions() = default;
    explicit TweenOptions(std::shared_ptr<detail::TweenCore> core) : _core(std::move(core)) {}
    template <class F>
    Self& Set(F&& f) {
        if (_core && !_core->killed) f(*_core);
        return static_cast<Self&>(*this);
    }
    std::shared_ptr<detail::TweenCore> _core;
};

class Tween : public TweenOptions<Tween> {
public:
    Tween() = default;
    explicit Tween(std::shared_ptr<detail::TweenCore> core) : TweenOptions(std::move(core)) {}
};
using Tweener = Tween;

// For routines: co_await WaitForCompletion(tween).
inline WaitUntil WaitForCompletion(const Tween& tween) {
    return WaitUntil([tween] { return tween.IsCompleted(); });
}

}  // namespace Engine

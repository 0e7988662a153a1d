/*
 * Moves a tween through its delay, its loops and its completion, raising callbacks on the way.
 * Advance adds frame time and GotoNested converts a sequence's time; both lead to GotoPosition,
 * which starts the tween on first use, plays the loop boundaries it crosses and shows the result
 * through the virtual ApplyLoop. A callback may kill the tween at any of these points, so
 * GotoPosition and Complete check `killed` or the result of Raise before they go on. Killing only
 * marks the tween dead; its closures stay until Release.
 */
#include "engine/tween/TweenCore.h"

#include <cmath>
#include <exception>
#include <limits>

#include "engine/core/Log.h"

namespace Engine::detail {

namespace {
// Frame steps are floats; positions within this of a boundary count as on it.
constexpr double kEpsilon = 1e-6;
// Endless loops of a very short tween skip step events beyond this many per frame.
constexpr int kMaxLoopsPerStep = 1000;
}  // namespace

bool TweenCore::TargetDestroyed() const {
    // Only engine objects are bound; a tween on a plain pointer or on nothing never counts as
    // destroyed.
    if (!targetBound) return false;
    auto alive = targetAlive.lock();
    return !alive || alive->IsDestroyed();
}

int TweenCore::EffectiveLoops() const {
    if (loops == 0) return 1;
    if (loops < 0) return nested ? 1 : -1;
    return loops;
}

double TweenCore::FullDuration() const {
    int n = EffectiveLoops();
    if (n < 0) return std::numeric_limits<double>::infinity();
    return LoopDuration() * n;
}

namespace {
// A copy runs, so the callback may kill (and later release) its own tween.
void Invoke(const std::function<void()>& fn) {
    if (!fn) return;
    auto copy = fn;
    // An exception stops here and is logged, so Raise still reports the tween as alive and it
    // carries on.
    try {
        copy();
    } catch (const std::exception& e) {
        Log::Error(std::string("Tween callback threw: ") + e.what());
    } catch (...) {
        Log::Error("Tween callback threw an unknown exception");
    }
}
}  // namespace

bool TweenCore::Raise(const std::function<void()>& fn) {
    if (killed) return false;
    Invoke(fn);
    return !killed;
}

bool TweenCore::EnsureStarted() {
    if (killed) return false;
    if (started) return true;
    // Set before Startup and onStart, so a callback that moves this tween again does not start it
    // twice.
    started = true;
    Startup();
    return Raise(onStart);
}

void TweenCore::Advance(double dt) {
    if (killed || !playing || complete) return;
    // Written as a negation so that NaN becomes 0 as well as negative steps.
    if (!(dt >= 0)) dt = 0;
    if (delayElapsed < delay) {
        delayElapsed += dt;
        if (delayElapsed + kEpsilon < delay) return;
        // Time beyond the delay goes to the position: with a delay of 0.5, 0.4 elapsed and a step
        // of 0.25, the tween starts at 0.15.
        dt = std::max(0.0, delayElapsed - delay);
        delayElapsed = delay;
    }
    GotoPosition(position + dt);
}

void TweenCore::GotoNested(double local) {
    double pos = local - delay;
    if (pos < 0) {
        // Before its delay ends, a tween that never started leaves its target untouched; one that
        // did is moved back to its start values.
        if (started) GotoPosition(0);
        return;
    }
    GotoPosition(std::min(pos, FullDuration()));
}

void TweenCore::GotoPosition(double target) {
    if (!EnsureStarted()) return;
    const double dur = LoopDuration();
    const int loops = EffectiveLoops();
    if (dur <= kEpsilon) {
        // Zero length: every loop at once.
        if (complete) return;
        // ApplyLoop gets the last loop's index, because yoyo and incremental loops end on a value
        // that depends on it. Step events are raised once, however many loops there are, and an
        // endless tween completes after one.
        ApplyLoop(loops < 0 ? 0 : loops - 1, 0);
        completedLoops = loops < 0 ? 1 : loops;
        position = 0;
        if (loopAction && !Raise(loopAction)) return;
        if (!Raise(onUpdate) || !Raise(onStepComplete)) return;
        Finish();
        return;
    }
    const double total = loops < 0 ? std::numeric_limits<double>::infinity() : dur * loops;
    if (!(target > 0)) target = 0;
    const bool finishing = target >= total - kEpsilon;
    if (finishing) {
        if (complete) return;
        target = total;
    } else {
        complete = false;
    }
    // With loops of 0.5 s, 3 loops and a target of 1.2, loop is 2 and inLoop 0.2, so a tween
    // coming from 0 raises two step events first. When finishing, the last loop is shown at its
    // full length instead of a fourth one at 0.
    int loop = finishing ? loops - 1 : static_cast<int>(std::floor((target + kEpsilon) / dur));
    if (!finishing && loops > 0) loop = std::min(loop, loops - 1);
    // The epsilon above can round up into the next loop, which would make this slightly negative
    // without the clamp.
    double inLoop = std::clamp(target - loop * dur, 0.0, dur);
    if (loop < completedLoops) completedLoops = loop;  // moved back: no step events
    // A larger jump keeps just the last boundary, so one step event stands for all the skipped
    // loops.
    if (loop - completedLoops > kMaxLoopsPerStep) completedLoops = loop - 1;
    while (completedLoops < loop) {
        ApplyLoop(completedLoops, dur);  // the end of the loop just left
        if (killed) return;
        ++completedLoops;
        if (loopAction && !Raise(loopAction)) return;
        if (!Raise(onStepComplete)) return;
        BeginLoop(completedLoops);
        if (killed) return;
    }
    position = target;
    ApplyLoop(loop, inLoop);
    if (killed || !Raise(onUpdate)) return;
    if (finishing) {
        completedLoops = loops;
        if (loopAction && !Raise(loopAction)) return;
        if (!Raise(onStepComplete)) return;
        Finish();
    }
}

void TweenCore::Finish() {
    complete = true;
    if (!Raise(onComplete)) return;
    // A nested tween stays alive after completing, so that its sequence can move it back.
    if (autoKill && !nested) Kill(true);
}

void TweenCore::Complete() {
    if (killed || complete) return;
    if (!EnsureStarted()) return;
    delayElapsed = delay;
    int n = EffectiveLoops();
    if (n > 0) {
        GotoPosition(FullDuration());
        return;
    }
    // Endless: the end of the running loop.
    ApplyLoop(completedLoops, LoopDuration());
    if (killed || !Raise(onUpdate)) return;
    if (loopAction && !Raise(loopAction)) return;
    if (!Raise(onStepComplete)) return;
    Finish();
}

void TweenCore::Restart() {
    if (killed) return;
    // Rewind needs the start values, which exist only once started. `started` stays true, so those
    // values are kept and onStart is not raised again.
    if (started) Rewind();
    delayElapsed = 0;
    position = 0;
    completedLoops = 0;
    complete = false;
    playing = true;
}

void TweenCore::Kill(bool raiseOnKill) {
    if (killed) return;
    killed = true;
    playing = false;
    // Invoke is used directly because Raise refuses to run anything once `killed` is set.
    if (raiseOnKill) Invoke(onKill);
}

void TweenCore::Release() {
    onStart = onUpdate = onStepComplete = onComplete = onKill = nullptr;
    loopAction = nullptr;
}

}  // namespace Engine::detail

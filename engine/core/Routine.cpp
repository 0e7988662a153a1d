/*
 * Runs nested coroutines that share one RoutineState. Awaiting a wait instruction records the wait
 * in that state and hands control back to whoever resumed the coroutine. Awaiting another routine
 * jumps straight into the child, and the child's end jumps back to its parent; Current moves with
 * each jump. Starting and stopping are forwarded to the current World.
 */
#include "engine/core/Routine.h"

#include <cmath>

#include "engine/core/AsyncOperation.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace Engine {

void RoutineState::DestroyFrames() {
    if (Top) {
        auto top = Top;
        // Cleared before destroy(), which runs the destructors of the frame's locals: a repeated
        // call then finds Top null and does nothing. Nested frames go too, since each parent's
        // NestedAwaiter destroys its child.
        Top = nullptr;
        Current = nullptr;
        top.destroy();
    }
}

namespace detail {
namespace {
void Begin(RoutineState* s, WaitKind kind, int64_t startNs, double seconds) {
    if (!s) return;
    World* w = World::Current();
    s->Wait = kind;
    s->WaitFrame = w ? w->FrameCount() : 0;
    s->WaitStartNs = startNs;
    // Rounded to whole nanoseconds: 0.0015 s becomes 1500000.
    s->WaitNs = static_cast<int64_t>(std::llround(seconds * 1e9));
}
int64_t Scaled() { return World::Current() ? World::Current()->GetClock().ScaledNanos() : 0; }
int64_t Real() { return World::Current() ? World::Current()->GetClock().RealNanos() : 0; }
}  // namespace

void BeginWait(RoutineState* s, const WaitForSeconds& w) {
    if (w.Seconds <= 0)
        Begin(s, WaitKind::NextFrame, 0, 0);
    else
        Begin(s, WaitKind::Seconds, Scaled(), w.Seconds);
}
void BeginWait(RoutineState* s, const WaitForSecondsRealtime& w) {
    if (w.Seconds <= 0)
        Begin(s, WaitKind::NextFrame, 0, 0);
    else
        Begin(s, WaitKind::SecondsRealtime, Real(), w.Seconds);
}
void BeginWait(RoutineState* s, const NextFrame&) { Begin(s, WaitKind::NextFrame, 0, 0); }
void BeginWait(RoutineState* s, const EndOfFrame&) {
    Begin(s, WaitKind::EndOfFrame, 0, 0);
    // False only when the wait begins while the world reports InEndOfFrame().
    if (s) s->WaitBeforeEndOfFrame = !(World::Current() && World::Current()->InEndOfFrame());
}
void BeginWait(RoutineState* s, WaitUntil& w) {
    Begin(s, WaitKind::Until, 0, 0);
    if (s) s->Until = std::move(w.Predicate);
    // A moved-from std::function has an unspecified value, so it is emptied explicitly.
    w.Predicate = nullptr;
}
}  // namespace detail

std::coroutine_handle<> Routine::FinalAwaiter::await_suspend(Handle h) noexcept {
    auto& p = h.promise();
    if (p.Parent) {
        if (p.State) p.State->Current = p.Parent;
        return p.Parent;
    }
    // With no parent, control returns to the resumer and the frame stays suspended, with done()
    // true, until it is destroyed.
    return std::noop_coroutine();
}

std::coroutine_handle<> Routine::NestedAwaiter::await_suspend(std::coroutine_handle<> parent) noexcept {
    // Must be set before the child runs, because the child's own awaits copy State from its
    // promise.
    Child.promise().State = State;
    Child.promise().Parent = parent;
    if (State) State->Current = Child;
    return Child;
}

void Routine::NestedAwaiter::await_resume() {
    if (Child && Child.promise().Error) {
        auto e = Child.promise().Error;
        Child.promise().Error = nullptr;
        // Surfaces at the parent's co_await; if uncaught there, it is stored in the parent's
        // promise and climbs one level at a time.
        std::rethrow_exception(e);
    }
}

Routine::WaitAwaiter<WaitUntil> Routine::promise_type::await_transform(const std::shared_ptr<AsyncOperation>& op) {
    return {State, WaitUntil([op] { return !op || op->isDone(); })};
}

Routine::WaitAwaiter<WaitUntil> Routine::promise_type::await_transform(const RoutineHandle& other) {
    // Capturing the state keeps the wait valid after the handle is reset.
    auto s = other.State();
    return {State, WaitUntil([s] { return !s || s->Finished || s->Stopped; })};
}

RoutineHandle StartRoutine(Component* host, Routine routine) {
    World* w = World::Current();
    if (!w) {
        Log::Error("StartRoutine: no engine world exists");
        return {};
    }
    return w->StartRoutine(host, std::move(routine));
}

void StopRoutine(RoutineHandle& handle) {
    if (World* w = World::Current()) w->StopRoutine(handle);
    handle.Reset();
}

void StopRoutine(const RoutineHandle& handle) {
    if (World* w = World::Current()) w->StopRoutine(handle);
}

}  // namespace Engine

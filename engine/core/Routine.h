#pragma once
// Routines: C++20 coroutines started on a host component and resumed by the frame.
//   Routine Blink() { co_await WaitForSeconds(0.5f); ... }
//   RoutineHandle h = StartRoutine(this, Blink());
#include <coroutine>
#include <exception>
#include <functional>
#include <memory>
#include <type_traits>
#include <vector>

#include "engine/core/Object.h"

namespace Engine {

class Component;
class AsyncOperation;
class RoutineHandle;

// Wait instructions.
struct WaitForSeconds {
    double Seconds;
    explicit WaitForSeconds(double s) : Seconds(s) {}
};
struct WaitForSecondsRealtime {
    double Seconds;
    explicit WaitForSecondsRealtime(double s) : Seconds(s) {}
};
struct NextFrame {};
struct EndOfFrame {};
// Name a capturing predicate before awaiting it: g++ 12 destroys a lambda temporary with by-copy
// captures twice inside a co_await expression. scripts/lint rejects the unnamed form.
struct WaitUntil {
    std::function<bool()> Predicate;
    template <class F>
        requires std::is_invocable_r_v<bool, F&>
    explicit WaitUntil(F&& p) : Predicate(std::forward<F>(p)) {}
};
struct WaitWhile {
    std::function<bool()> Predicate;
    template <class F>
        requires std::is_invocable_r_v<bool, F&>
    explicit WaitWhile(F&& p) : Predicate(std::forward<F>(p)) {}
};

enum class WaitKind { None, NextFrame, Seconds, SecondsRealtime, EndOfFrame, Until };

struct RoutineState {
    Ref<Component> Host;
    std::coroutine_handle<> Top;
    std::coroutine_handle<> Current;  // the innermost running routine
    WaitKind Wait = WaitKind::None;
    int64_t WaitFrame = 0;
    int64_t WaitStartNs = 0;
    int64_t WaitNs = 0;
    bool WaitBeforeEndOfFrame = false;
    std::function<bool()> Until;
    bool Running = false;
    bool Finished = false;
    bool Stopped = false;
    void DestroyFrames();
    ~RoutineState() { DestroyFrames(); }
};

namespace detail {
void BeginWait(RoutineState* s, const WaitForSeconds& w);
void BeginWait(RoutineState* s, const WaitForSecondsRealtime& w);
void BeginWait(RoutineState* s, const NextFrame& w);
void BeginWait(RoutineState* s, const EndOfFrame& w);
// Moves the predicate out, so the awaiter is left holding nothing (see WaitUntil).
void BeginWait(RoutineState* s, WaitUntil& w);
}  // namespace detail

class Routine {
public:
    struct promise_type;
    using Handle = std::coroutine_handle<promise_type>;

    struct FinalAwaiter {
        bool await_ready() noexcept { return false; }
        std::coroutine_handle<> await_suspend(Handle h) noexcept;
        void await_resume() noexcept {}
    };

    template <class W>
    struct WaitAwaiter {
        RoutineState* State;
        W Wait;
        bool await_ready() const noexcept { return false; }
        void await_suspend(std::coroutine_handle<>) noexcept { detail::BeginWait(State, Wait); }
        void await_resume() const noexcept {}
    };

    struct NestedAwaiter {
        RoutineState* State;
        Handle Child;
        NestedAwaiter(RoutineState* s, Handle c) : State(s), Child(c) {}
        NestedAwaiter(const NestedAwaiter&) = delete;
        bool await_ready() const noexcept { return !Child || Child.done(); }
        std::coroutine_handle<> await_suspend(std::coroutine_handle<> parent) noexcept;
        void await_resume();
        ~NestedAwaiter() {
            if (Child) Child.destroy();
        }
    };

    struct promise_type {
        RoutineState* State = nullptr;
        std::coroutine_handle<> Parent;
        std::exception_ptr Error;

        Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { Error = std::current_exception(); }

        WaitAwaiter<WaitForSeconds> await_transform(WaitForSeconds w) { return {State, w}; }
        WaitAwaiter<WaitForSecondsRealtime> await_transform(WaitForSecondsRealtime w) { return {State, w}; }
        WaitAwaiter<NextFrame> await_transform(NextFrame w) { return {State, w}; }
        WaitAwaiter<EndOfFrame> await_transform(EndOfFrame w) { return {State, w}; }
        WaitAwaiter<WaitUntil> await_transform(WaitUntil w) { return {State, std::move(w)}; }
        WaitAwaiter<WaitUntil> await_transform(WaitWhile w) {
            auto p = std::move(w.Predicate);
            return {State, WaitUntil([p] { return !p(); })};
        }
        // A null pointer waits one frame, like a bare yield.
        WaitAwaiter<NextFrame> await_transform(std::nullptr_t) { return {State, NextFrame{}}; }
        NestedAwaiter await_transform(Routine&& r) { return {State, r.Release()}; }
        WaitAwaiter<WaitUntil> await_transform(const std::shared_ptr<AsyncOperation>& op);
        WaitAwaiter<WaitUntil> await_transform(const RoutineHandle& other);
        // Anything with IsCompleted() (a Task) is polled once per frame.
        template <class T>
            requires requires(const T& t) {
                { t.IsCompleted() } -> std::convertible_to<bool>;
            }
        WaitAwaiter<WaitUntil> await_transform(const T& task) {
            T copy = task;
            return {State, WaitUntil([copy] { return copy.IsCompleted(); })};
        }
    };

    Routine() = default;
    explicit Routine(Handle h) : _h(h) {}
    Routine(Routine&& o) noexcept : _h(o._h) { o._h = nullptr; }
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            if (_h) _h.destroy();
            _h = o._h;
            o._h = nullptr;
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    ~Routine() {
        if (_h) _h.destroy();
    }
    Handle Release() {
        Handle h = _h;
        _h = nullptr;
        return h;
    }
    explicit operator bool() const { return static_cast<bool>(_h); }

private:
    Handle _h;
};

// Non-empty while its routine runs.
class RoutineHandle {
public:
    RoutineHandle() = default;
    explicit RoutineHandle(std::shared_ptr<RoutineState> s) : _state(std::move(s)) {}
    bool IsRunning() const { return _state && !_state->Finished && !_state->Stopped; }
    explicit operator bool() const { return IsRunning(); }
    const std::shared_ptr<RoutineState>& State() const { return _state; }
    void Reset() { _state.reset(); }

private:
    std::shared_ptr<RoutineState> _state;
};

// Runs the body up to its first wait. On a missing, destroyed or inactive host: an error log and
// an empty handle.
RoutineHandle StartRoutine(Component* host, Routine routine);
// Harmless on an ended or empty handle.
void StopRoutine(RoutineHandle& handle);
void StopRoutine(const RoutineHandle& handle);

}  // namespace Engine

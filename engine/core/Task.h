#pragma once
// Awaited asynchronous steps: Task<T> coroutines that start at once and whose continuations run
// on the main thread; a completion source for callback-style producers; cancellable delays.
#include <coroutine>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <type_traits>
#include <vector>

#include "engine/core/Event.h"

namespace Engine {

class OperationCanceledException : public std::runtime_error {
public:
    OperationCanceledException() : std::runtime_error("The operation was canceled.") {}
};

class CancellationToken;

class CancellationTokenSource {
public:
    CancellationTokenSource() = default;
    CancellationTokenSource(const CancellationTokenSource&) = delete;
    void Cancel() {
        if (_cancelled) return;
        _cancelled = true;
        _cancelledEvent.Raise();
    }
    bool IsCancellationRequested() const { return _cancelled; }
    CancellationToken Token();

private:
    friend class CancellationToken;
    bool _cancelled = false;
    Event<> _cancelledEvent;
    std::weak_ptr<CancellationTokenSource> _self;
    friend std::shared_ptr<CancellationTokenSource> MakeCancellationSource();
};

std::shared_ptr<CancellationTokenSource> MakeCancellationSource();

// A token that never fires when empty.
class CancellationToken {
public:
    CancellationToken() = default;
    explicit CancellationToken(std::shared_ptr<CancellationTokenSource> s) : _source(std::move(s)) {}
    bool IsCancellationRequested() const { return _source && _source->_cancelled; }
    bool CanBeCanceled() const { return static_cast<bool>(_source); }
    void ThrowIfCancellationRequested() const {
        if (IsCancellationRequested()) throw OperationCanceledException();
    }
    EventToken Register(std::function<void()> fn) const {
        if (!_source) return {};
        return _source->_cancelledEvent.Add(std::move(fn));
    }
    void Unregister(EventToken t) const {
        if (_source) _source->_cancelledEvent.Remove(t);
    }

private:
    std::shared_ptr<CancellationTokenSource> _source;
};

namespace detail {

// Shared between a task, its awaiters and its producer.
template <class T>
struct TaskState {
    std::mutex Mutex;
    bool Done = false;
    bool Observed = false;
    // The producer is gone without completing: a wait that comes later never ends either.
    bool Abandoned = false;
    std::conditional_t<std::is_void_v<T>, bool, std::optional<T>> Value{};
    std::exception_ptr Error;
    std::vector<std::coroutine_handle<>> Waiters;
    std::vector<std::function<void()>> Callbacks;

    ~TaskState();
    // Waiters left when the producer is gone for good never resume: their frames are freed.
    void Abandon() {
        std::vector<std::coroutine_handle<>> waiters;
        {
            std::lock_guard lock(Mutex);
            if (Done) return;
            Abandoned = true;
            waiters.swap(Waiters);
        }
        for (auto h : waiters) h.destroy();
    }
};

void ReportUnobservedTaskError(std::exception_ptr e);
void RunOnMainThread(std::function<void()> fn);

template <class T>
TaskState<T>::~TaskState() {
    if (Error && !Observed) ReportUnobservedTaskError(Error);
}

template <class T>
void CompleteState(const std::shared_ptr<TaskState<T>>& st) {
    // Continuations run on the main thread; a completion from a worker is handed over.
    auto finish = [st] {
        std::vector<std::coroutine_handle<>> waiters;
        std::vector<std::function<void()>> callbacks;
        {
            std::lock_guard lock(st->Mutex);
            st->Done = true;
            waiters.swap(st->Waiters);
            callbacks.swap(st->Callbacks);
        }
        if (!waiters.empty() || !callbacks.empty()) st->Observed = true;
        for (auto h : waiters) h.resume();
        for (auto& c : callbacks) c();
    };
    RunOnMainThread(std::move(finish));
}

template <class T>
struct TaskAwaiter {
    std::shared_ptr<TaskState<T>> State;
    bool await_ready() {
        std::lock_guard lock(State->Mutex);
        return State->Done;
    }
    bool await_suspend(std::coroutine_handle<> h) {
        // The awaiter lives in the frame that may be freed below; the state must outlive the lock.
        std::shared_ptr<TaskState<T>> state = State;
        {
            std::lock_guard lock(state->Mutex);
            if (state->Done) return false;
            if (!state->Abandoned) {
                state->Waiters.push_back(h);
                return true;
            }
        }
        // Freed like the waiters the producer left when it went; kept, the frame and the state
        // would hold each other for ever.
        h.destroy();
        return true;
    }
    T await_resume() {
        State->Observed = true;
        if (State->Error) std::rethrow_exception(State->Error);
        if constexpr (!std::is_void_v<T>) return std::move(*State->Value);
    }
};

}  // namespace detail

template <class T = void>
class Task {
public:
    using State = detail::TaskState<T>;

    struct promise_base {
        std::shared_ptr<State> St = std::make_shared<State>();
        std::suspend_never initial_suspend() noexcept { return {}; }
        struct FinalAwaiter {
            bool await_ready() noexcept { return false; }
            template <class P>
            void await_suspend(std::coroutine_handle<P> h) noexcept {
                auto st = h.promise().St;
                h.promise().Completed = true;
                h.destroy();
                detail::CompleteState(st);
            }
            void await_resume() noexcept {}
        };
        FinalAwaiter final_suspend() noexcept { return {}; }
        void unhandled_exception() { St->Error = std::current_exception(); }
        bool Completed = false;
        ~promise_base() {
            // Destroyed before finishing (its wait was torn down): whoever awaited it is freed too.
            if (!Completed) St->Abandon();
        }
    };
    struct promise_void : promise_base {
        void return_void() {}
    };
    struct promise_value : promise_base {
        template <class U>
        void return_value(U&& v) {
            this->St->Value = std::forward<U>(v);
        }
    };
    struct promise_type : std::conditional_t<std::is_void_v<T>, promise_void, promise_value> {
        Task get_return_object() { return Task(this->St); }
    };

    Task() = default;
    explicit Task(std::shared_ptr<State> s) : _state(std::move(s)) {}

    bool IsValid() const { return static_cast<bool>(_state); }
    bool IsCompleted() const {
        if (!_state) return true;
        std::lock_guard lock(_state->Mutex);
        return _state->Done;
    }
    bool IsFaulted() const { return IsCompleted() && _state && _state->Error; }
    std::exception_ptr Exception() const {
        if (_state) _state->Observed = true;
        return _state ? _state->Error : nullptr;
    }
    // The value of a completed task; rethrows its error. Throws std::logic_error when not done.
    decltype(auto) Result() const {
        if (!IsCompleted()) throw std::logic_error("Task is not completed");
        _state->Observed = true;
        if (_state->Error) std::rethrow_exception(_state->Error);
        if constexpr (!std::is_void_v<T>) return (*_state->Value);
    }
    // Runs on the main thread when the task completes (at once when it already has).
    void ContinueWith(std::function<void()> fn) const {
        if (!_state) return;
        {
            std::lock_guard lock(_state->Mutex);
            if (!_state->Done) {
                _state->Callbacks.push_back(std::move(fn));
                return;
            }
        }
        _state->Observed = true;
        fn();
    }

    // Awaiting an empty task is an error for the awaiter, not a hang.
    detail::TaskAwaiter<T> operator co_await() const {
        if (_state) return {_state};
        auto s = std::make_shared<State>();
        s->Done = true;
        s->Observed = true;
        s->Error = std::make_exception_ptr(std::logic_error("Awaiting an empty task"));
        return {s};
    }

    static Task Completed() requires std::is_void_v<T> {
        auto s = std::make_shared<State>();
        s->Done = true;
        return Task(s);
    }
    template <class U = T>
    static Task FromResult(U v) requires(!std::is_void_v<T>) {
        auto s = std::make_shared<State>();
        s->Done = true;
        s->Value = std::move(v);
        return Task(s);
    }

private:
    std::shared_ptr<State> _state;
};

// The producer side of a Task for callback-style code. Completing from a worker thread hands the
// continuations to the main thread. Dropping the last copy before completing frees the waiters.
template <class T = void>
class TaskCompletionSource {
public:
    TaskCompletionSource() : _producer(std::make_shared<Producer>()) {}

    Task<T> GetTask() const { return Task<T>(_producer->St); }
    template <class U = T>
    bool TrySetResult(U&& v) requires(!std::is_void_v<T>) {
        if (!Claim()) return false;
        _producer->St->Value = std::forward<U>(v);
        detail::CompleteState(_producer->St);
        return true;
    }
    bool TrySetResult() requires std::is_void_v<T> {
        if (!Claim()) return false;
        detail::CompleteState(_producer->St);
        return true;
    }
    bool TrySetException(std::exception_ptr e) {
        if (!Claim()) return false;
        _producer->St->Error = e;
        detail::CompleteState(_producer->St);
        return true;
    }
    bool TrySetCanceled() { return TrySetException(std::make_exception_ptr(OperationCanceledException())); }
    bool IsSet() const { return _producer->Claimed; }

private:
    struct Producer {
        std::shared_ptr<detail::TaskState<T>> St = std::make_shared<detail::TaskState<T>>();
        bool Claimed = false;
        std::mutex M;
        ~Producer() {
            if (!Claimed) St->Abandon();
        }
    };
    bool Claim() {
        std::lock_guard lock(_producer->M);
        if (_producer->Claimed) return false;
        _producer->Claimed = true;
        return true;
    }
    std::shared_ptr<Producer> _producer;
};

enum class DelayClock { Real, Scaled, Unscaled };

// Completes after the given seconds on the frame clock (real time by default); a cancelled token
// ends it with OperationCanceledException on the next frame.
Task<> Delay(double seconds, CancellationToken token = {}, DelayClock clock = DelayClock::Real);
// Completes on the next frame.
Task<> NextFrameAsync(CancellationToken token = {});

}  // namespace Engine

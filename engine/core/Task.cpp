/*
 * Supports tasks with cancellation sources, main-thread dispatch of continuations, and delays that
 * a world timer completes through a TaskCompletionSource.
 */
#include "engine/core/Task.h"

#include "engine/core/Log.h"
#include "engine/core/MainThreadQueue.h"
#include "engine/core/World.h"

namespace Engine {

std::shared_ptr<CancellationTokenSource> MakeCancellationSource() {
    auto s = std::make_shared<CancellationTokenSource>();
    // Weak, because a strong self reference would be a cycle that never frees the source.
    s->_self = s;
    return s;
}

CancellationToken CancellationTokenSource::Token() { return CancellationToken(_self.lock()); }

namespace detail {

void ReportUnobservedTaskError(std::exception_ptr e) {
    try {
        // Rethrowing is how the stored exception's type is recovered for the handlers below.
        std::rethrow_exception(e);
    } catch (const OperationCanceledException&) {
        // A cancelled step nobody waited for is not an error.
    } catch (const std::exception& ex) {
        Log::Error(std::string("Unobserved exception in a task: ") + ex.what());
    } catch (...) {
        Log::Error("Unobserved exception in a task");
    }
}

void RunOnMainThread(std::function<void()> fn) {
    // On the main thread fn runs inline, so continuations finish before the completing call
    // returns.
    if (MainThreadQueue::IsMainThread())
        fn();
    else
        MainThreadQueue::Post(std::move(fn));
}

}  // namespace detail

Task<> Delay(double seconds, CancellationToken token, DelayClock clock) {
    TaskCompletionSource<> tcs;
    if (token.IsCancellationRequested()) {
        tcs.TrySetCanceled();
        return tcs.GetTask();
    }
    World* w = World::Current();
    if (!w) {
        tcs.TrySetException(std::make_exception_ptr(std::logic_error("Delay: no engine world exists")));
        return tcs.GetTask();
    }
    // The captured copy keeps the producer alive after Delay returns; without it, the task would
    // be abandoned and its waiters freed.
    w->AddTimer(seconds, clock, token, [tcs](bool cancelled) mutable {
        if (cancelled)
            tcs.TrySetCanceled();
        else
            tcs.TrySetResult();
    });
    return tcs.GetTask();
}

Task<> NextFrameAsync(CancellationToken token) { return Delay(0, std::move(token), DelayClock::Unscaled); }

}  // namespace Engine

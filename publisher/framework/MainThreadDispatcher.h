#pragma once
// Runs work queued from any thread on the main thread, once per frame. Every item starts a
// routine on the dispatcher's object, so an item that throws ends only itself (the engine logs
// it) and an item may wait and continue on later frames.
// Ordering: an item queued from another thread runs in the next drain; an item queued on the main
// thread while a drain runs (by a running item) runs in that same drain. The lock is never held
// while an item runs.
#include <functional>

#include "engine/core/Routine.h"
#include "engine/core/Task.h"
#include "publisher/framework/SingletonBehaviour.h"

namespace OrvendellGames::Tinkwell::Utilities {

class MainThreadDispatcher : public SingletonBehaviour<MainThreadDispatcher> {
    PQ_COMPONENT(MainThreadDispatcher)
public:
    // Any thread. From another thread the dispatcher's object is created on the main thread, at
    // the start of the next frame, when it does not exist yet. After shutdown nothing is queued.
    static void Enqueue(std::function<void()> action);
    static void Enqueue(Engine::Routine routine);
    // Any thread: runs the action at once on the main thread, else queues it as Enqueue does (for
    // outside-client answers that may arrive on either).
    static void RunOnMainThread(std::function<void()> action);
    // Completes after the action has run on the main thread, or fails with what it threw (or
    // because the dispatcher has shut down, also when it goes while the action is still queued).
    // An empty action fails the task at once with std::invalid_argument.
    static Engine::Task<> EnqueueAsync(std::function<void()> action);

    static size_t PendingCount();

    void Awake() override;
    void Update() override;

protected:
    void OnDestroy() override;

private:
    void Drain();
};

}  // namespace OrvendellGames::Tinkwell::Utilities

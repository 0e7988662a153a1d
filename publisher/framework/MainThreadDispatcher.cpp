#include "publisher/framework/MainThreadDispatcher.h"

#include <atomic>
#include <deque>
#include <memory>
#include <mutex>
#include <stdexcept>

#include "engine/core/MainThreadQueue.h"
#include "publisher/framework/ScopeExit.h"

namespace OrvendellGames::Tinkwell::Utilities {
namespace {

struct Item {
    std::function<void()> Action;
    std::shared_ptr<Engine::Routine> Body;
    std::function<void()> Refuse;  // tells an awaiting caller that the item will never run
};

std::exception_ptr ShutDownError() {
    return std::make_exception_ptr(std::runtime_error("MainThreadDispatcher has shut down"));
}

struct QueueState {
    std::mutex Mutex;
    std::deque<Item> Pending;            // for the next drain; guarded by Mutex
    std::deque<Item> Draining;           // main thread only
    bool InDrain = false;                // main thread only
    std::atomic<bool> Exists{false};     // the instance is alive
    std::atomic<bool> ShutDown{false};   // the instance has gone for good in this world
    std::atomic<bool> CreationPosted{false};
    uint64_t World = 0;                  // main thread only
};

QueueState& Q() {
    static QueueState q;
    return q;
}

void ResetQueue() {
    auto& q = Q();
    {
        std::lock_guard lock(q.Mutex);
        q.Pending.clear();
    }
    q.Draining.clear();
    q.InDrain = false;
    q.Exists = false;
    q.ShutDown = false;
    q.CreationPosted = false;
    q.World = 0;
}

const bool kRegistered = (ResetRegistry::Add(ResetQueue), true);

// Main thread: a new world starts with an empty queue.
void SyncWorld() {
    auto& q = Q();
    uint64_t generation = WorldGeneration::Current();
    if (q.World == generation) return;
    // Items queued by workers before the first world read are kept for it.
    if (q.World != 0) ResetQueue();
    q.World = generation;
}

Engine::Routine RunAction(std::function<void()> action) {
    action();
    co_await Engine::NextFrame{};
}

// False when the item was refused because the dispatcher has shut down.
bool Push(Item item) {
    (void)kRegistered;
    auto& q = Q();
    if (Engine::MainThreadQueue::IsMainThread()) {
        SyncWorld();
        if (!MainThreadDispatcher::Instance()) return false;
        if (q.InDrain) {
            q.Draining.push_back(std::move(item));
            return true;
        }
        std::lock_guard lock(q.Mutex);
        q.Pending.push_back(std::move(item));
        return true;
    }
    {
        // Checked under the lock, so an item is either refused or dropped with the rest at shutdown.
        std::lock_guard lock(q.Mutex);
        if (q.ShutDown.load()) return false;
        q.Pending.push_back(std::move(item));
    }
    // Scene objects are made on the main thread only.
    if (!q.Exists.load() && !q.CreationPosted.exchange(true))
        Engine::MainThreadQueue::Post([] {
            Q().CreationPosted = false;
            SyncWorld();
            MainThreadDispatcher::Instance();
        });
    return true;
}

}  // namespace

void MainThreadDispatcher::Enqueue(std::function<void()> action) {
    if (!action) return;
    Push(Item{std::move(action), nullptr, nullptr});
}

void MainThreadDispatcher::RunOnMainThread(std::function<void()> action) {
    if (!action) return;
    if (Engine::MainThreadQueue::IsMainThread())
        action();
    else
        Enqueue(std::move(action));
}

void MainThreadDispatcher::Enqueue(Engine::Routine routine) {
    if (!routine) return;
    Push(Item{nullptr, std::make_shared<Engine::Routine>(std::move(routine)), nullptr});
}

Engine::Task<> MainThreadDispatcher::EnqueueAsync(std::function<void()> action) {
    Engine::TaskCompletionSource<> tcs;
    Engine::Task<> task = tcs.GetTask();
    if (!action) {
        tcs.TrySetException(std::make_exception_ptr(std::invalid_argument("EnqueueAsync: the action is empty")));
        return task;
    }
    bool queued = Push(Item{[tcs, action = std::move(action)]() mutable {
                                try {
                                    action();
                                } catch (...) {
                                    tcs.TrySetException(std::current_exception());
                                    return;
                                }
                                tcs.TrySetResult();
                            },
                            nullptr, [tcs]() mutable { tcs.TrySetException(ShutDownError()); }});
    if (!queued) tcs.TrySetException(ShutDownError());
    return task;
}

size_t MainThreadDispatcher::PendingCount() {
    auto& q = Q();
    std::lock_guard lock(q.Mutex);
    return q.Pending.size() + q.Draining.size();
}

void MainThreadDispatcher::Awake() {
    if (Instance().Get() == this) Q().Exists = true;
}

void MainThreadDispatcher::Update() {
    if (Instance().Get() == this) Drain();
}

void MainThreadDispatcher::Drain() {
    auto& q = Q();
    SyncWorld();
    {
        std::lock_guard lock(q.Mutex);
        for (auto& item : q.Pending) q.Draining.push_back(std::move(item));
        q.Pending.clear();
    }
    q.InDrain = true;
    detail::ScopeExit done([&q] { q.InDrain = false; });
    Engine::Ref<MainThreadDispatcher> self(this);
    while (!q.Draining.empty() && self) {
        Item item = std::move(q.Draining.front());
        q.Draining.pop_front();
        if (item.Body)
            Engine::StartRoutine(this, std::move(*item.Body));
        else
            Engine::StartRoutine(this, RunAction(std::move(item.Action)));
    }
}

void MainThreadDispatcher::OnDestroy() {
    SingletonBehaviour::OnDestroy();
    if (!IsShuttingDown()) return;
    // What is still queued will never run: drop it now, while the world is still there, and fail
    // the tasks that wait for it.
    auto& q = Q();
    std::deque<Item> dropped;
    {
        std::lock_guard lock(q.Mutex);
        q.ShutDown = true;
        q.Exists = false;
        dropped.swap(q.Pending);
    }
    for (auto& item : q.Draining) dropped.push_back(std::move(item));
    q.Draining.clear();
    for (auto& item : dropped)
        if (item.Refuse) item.Refuse();
}

}  // namespace OrvendellGames::Tinkwell::Utilities

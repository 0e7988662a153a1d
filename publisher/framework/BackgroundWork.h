#pragma once
// Jobs that run off the main thread, each on a joinable thread of its own. The owner joins every
// job still running when it goes: the current engine world's instance at the world's end (before
// its main-thread queue is cleared), the process's instance, used when no world exists, at exit.
// So no job outlives the state its world handed it.
#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "engine/core/WorkerThreads.h"
#include "engine/core/World.h"

namespace OrvendellGames::Tinkwell {

class BackgroundWork final : public Engine::WorldService {
public:
    BackgroundWork();
    explicit BackgroundWork(Engine::World&) : BackgroundWork() {}
    BackgroundWork(const BackgroundWork&) = delete;
    BackgroundWork& operator=(const BackgroundWork&) = delete;

    // Main thread: starts the job on the current world's work, or on the process's.
    static void Run(std::function<void()> job);

    // Starts the job on a new thread. A job that throws is logged on the main thread.
    void Start(std::function<void()> job);
    // Jobs started and not yet finished.
    size_t Running() const;

private:
    Engine::WorkerThreads _threads;
};

}  // namespace OrvendellGames::Tinkwell

/*
 * Picks the owner of a background job, the current world or the process, and passes the job to
 * that owner's threads.
 */
#include "publisher/framework/BackgroundWork.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/core/MainThreadQueue.h"

namespace OrvendellGames::Tinkwell {

BackgroundWork::BackgroundWork()
    : _threads([](const std::string& what) {
          // Posted with its own copy of the text, since the closure runs later on the main thread.
          Engine::MainThreadQueue::Post([what] { Engine::Log::Error("A background job threw: " + what); });
      }) {}

void BackgroundWork::Run(std::function<void()> job) {
    if (Engine::World* world = Engine::World::Current()) {
        world->Service<BackgroundWork>().Start(std::move(job));
        return;
    }
    // Built at the first call made without a world.
    static BackgroundWork processWork;
    processWork.Start(std::move(job));
}

void BackgroundWork::Start(std::function<void()> job) { _threads.Start(std::move(job)); }

size_t BackgroundWork::Running() const { return _threads.Running(); }

}  // namespace OrvendellGames::Tinkwell

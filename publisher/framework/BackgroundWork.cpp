#include "publisher/framework/BackgroundWork.h"

#include <exception>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/MainThreadQueue.h"

namespace OrvendellGames::Tinkwell {

BackgroundWork::~BackgroundWork() {
    // A job may start another one while it ends; join until none is left.
    for (;;) {
        std::vector<Job> jobs;
        {
            std::lock_guard lock(_mutex);
            jobs.swap(_jobs);
        }
        if (jobs.empty()) return;
        for (Job& job : jobs) {
            // A thread cannot join itself; an owner ending on its own job lets that one finish alone.
            if (job.Thread.get_id() == std::this_thread::get_id())
                job.Thread.detach();
            else
                job.Thread.join();
        }
    }
}

void BackgroundWork::Run(std::function<void()> job) {
    if (Engine::World* world = Engine::World::Current()) {
        world->Service<BackgroundWork>().Start(std::move(job));
        return;
    }
    static BackgroundWork processWork;
    processWork.Start(std::move(job));
}

void BackgroundWork::Start(std::function<void()> job) {
    auto done = std::make_shared<std::atomic<bool>>(false);
    std::lock_guard lock(_mutex);
    // Finished jobs are joined here so the list stays short in a long run.
    std::erase_if(_jobs, [](Job& j) {
        if (!j.Done->load()) return false;
        j.Thread.join();
        return true;
    });
    _jobs.push_back({std::thread([job = std::move(job), done] {
                         try {
                             job();
                         } catch (const std::exception& e) {
                             Engine::MainThreadQueue::Post([what = std::string(e.what())] {
                                 Engine::Log::Error("A background job threw: " + what);
                             });
                         } catch (...) {
                             Engine::MainThreadQueue::Post([] { Engine::Log::Error("A background job threw"); });
                         }
                         done->store(true);
                     }),
                     done});
}

size_t BackgroundWork::Running() const {
    std::lock_guard lock(_mutex);
    size_t running = 0;
    for (const Job& j : _jobs)
        if (!j.Done->load()) ++running;
    return running;
}

}  // namespace OrvendellGames::Tinkwell

/*
 * Runs each job on its own thread and keeps the threads so they can be joined. A job shares an
 * atomic flag with its list entry and sets it as its last step; Start joins flagged threads before
 * adding a new one. The mutex guards the list, and JoinAll waits without holding it, so a job can
 * still call Start meanwhile.
 */
#include "engine/core/WorkerThreads.h"

#include <exception>

namespace Engine {

WorkerThreads::WorkerThreads(ErrorReporter onError) : _onError(std::move(onError)) {}

WorkerThreads::~WorkerThreads() { JoinAll(); }

void WorkerThreads::Start(std::function<void()> job) {
    auto done = std::make_shared<std::atomic<bool>>(false);
    std::lock_guard lock(_mutex);
    std::erase_if(_jobs, [](Job& j) {
        if (!j.Done->load()) return false;
        j.Thread.join();
        return true;
    });
    // The reporter is copied into the thread, so a job detached by JoinAll does not read the
    // owner's member.
    _jobs.push_back({std::thread([job = std::move(job), done, report = _onError] {
                         try {
                             job();
                         } catch (const std::exception& e) {
                             if (report) report(e.what());
                         } catch (...) {
                             if (report) report("unknown exception");
                         }
                         done->store(true);
                     }),
                     done});
}

size_t WorkerThreads::Running() const {
    std::lock_guard lock(_mutex);
    size_t running = 0;
    for (const Job& j : _jobs)
        if (!j.Done->load()) ++running;
    return running;
}

void WorkerThreads::JoinAll() {
    // A joined job may have started another, so this repeats until the list is found empty.
    for (;;) {
        std::vector<Job> jobs;
        {
            std::lock_guard lock(_mutex);
            jobs.swap(_jobs);
        }
        if (jobs.empty()) return;
        for (Job& job : jobs) {
            // A thread that joins itself would deadlock or throw.
            if (job.Thread.get_id() == std::this_thread::get_id())
                job.Thread.detach();
            else
                job.Thread.join();
        }
    }
}

}  // namespace Engine

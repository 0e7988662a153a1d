#pragma once
// Jobs that run off the main thread, each on a joinable thread of its own. JoinAll (and the
// destructor) waits for every job still running, including jobs started by a job while it ends,
// so no job outlives the state its owner handed it.
#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace Engine {

class WorkerThreads {
public:
    // Told, on the job's thread, what a throwing job threw.
    using ErrorReporter = std::function<void(const std::string& what)>;

    explicit WorkerThreads(ErrorReporter onError);
    ~WorkerThreads();
    WorkerThreads(const WorkerThreads&) = delete;
    WorkerThreads& operator=(const WorkerThreads&) = delete;

    // Any thread. Finished jobs are joined here so the list stays short in a long run.
    void Start(std::function<void()> job);
    // Jobs started and not yet finished.
    size_t Running() const;
    // Waits for every job; a job cannot wait for itself, so an owner ending on its own job lets that
    // one finish alone.
    void JoinAll();

private:
    struct Job {
        std::thread Thread;
        std::shared_ptr<std::atomic<bool>> Done;
    };
    ErrorReporter _onError;
    mutable std::mutex _mutex;
    std::vector<Job> _jobs;
};

}  // namespace Engine

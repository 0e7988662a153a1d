#pragma once
// HTTP over libcurl on a small pool of worker threads; results reach the main thread through the
// main-thread queue. Certificate checks are always on. One client per world: World::Service gives
// it (HttpClient::Default()), and the world's end cancels transfers in flight, joins the workers
// and drops results not yet delivered. A client must not outlive its world.
#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "engine/core/Task.h"
#include "engine/core/World.h"
#include "platform/net/HttpRequest.h"
#include "platform/net/HttpResponse.h"

namespace Platform::Net {

class HttpClient : public Engine::WorldService {
public:
    using Callback = std::function<void(HttpResponse)>;

    explicit HttpClient(Engine::World& world, size_t maxWorkers = 4);
    ~HttpClient() override;
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

    // The current world's client.
    static HttpClient& Default();

    // Any thread; onDone runs on the main thread at a later frame.
    void Send(HttpRequest request, Callback onDone);
    // Main thread; the task completes on the main thread.
    Engine::Task<HttpResponse> SendAsync(HttpRequest request);
    // On the calling thread, for code that already runs on a worker (or must block).
    static HttpResponse SendBlocking(const HttpRequest& request);

    // Queued and running requests.
    size_t InFlight() const;

private:
    struct Job {
        HttpRequest Request;
        Callback Done;
    };
    // Delivery closures hold it weakly; it dies with the client, so late results are dropped.
    struct Token {};

    void WorkerLoop();

    const size_t _maxWorkers;
    mutable std::mutex _mutex;
    std::condition_variable _wake;
    std::deque<Job> _jobs;
    std::vector<std::thread> _workers;
    size_t _idle = 0;
    size_t _running = 0;
    std::atomic<bool> _stopping{false};
    std::shared_ptr<Token> _token = std::make_shared<Token>();
};

}  // namespace Platform::Net

#pragma once
// The one way work on other threads reaches the main thread: a locked queue drained once per frame.
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace Engine {

class MainThreadQueue {
public:
    // Any thread.
    static void Post(std::function<void()> action);
    // Main thread: runs what was queued before the call; items queued meanwhile wait for the next drain.
    // A throwing item is logged and ends only itself.
    static void Drain();
    static size_t Pending();
    static void Clear();

    static void SetMainThread(std::thread::id id);
    static bool IsMainThread();
};

}  // namespace Engine

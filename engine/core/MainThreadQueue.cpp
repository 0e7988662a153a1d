/*
 * Collects callables from any thread under a mutex, then lets Drain take the whole batch and run
 * it in posting order.
 */
#include "engine/core/MainThreadQueue.h"

#include <atomic>
#include <exception>

#include "engine/core/Log.h"

namespace Engine {
namespace {
std::mutex gMutex;
std::vector<std::function<void()>> gItems;
// Starts as the thread that initialises this variable, until SetMainThread replaces it.
std::atomic<std::thread::id> gMainThread{std::this_thread::get_id()};
}  // namespace

void MainThreadQueue::Post(std::function<void()> action) {
    // Calling an empty std::function throws, so it is dropped here.
    if (!action) return;
    std::lock_guard lock(gMutex);
    gItems.push_back(std::move(action));
}

void MainThreadQueue::Drain() {
    std::vector<std::function<void()>> items;
    {
        std::lock_guard lock(gMutex);
        // The swap empties the queue in one step, and the items run unlocked, so an item may
        // itself call Post without deadlock.
        items.swap(gItems);
    }
    for (auto& item : items) {
        try {
            item();
        } catch (const std::exception& e) {
            Log::Error(std::string("Exception in a main-thread item: ") + e.what());
        } catch (...) {
            Log::Error("Exception in a main-thread item");
        }
    }
}

size_t MainThreadQueue::Pending() {
    std::lock_guard lock(gMutex);
    return gItems.size();
}

void MainThreadQueue::Clear() {
    std::lock_guard lock(gMutex);
    gItems.clear();
}

void MainThreadQueue::SetMainThread(std::thread::id id) { gMainThread.store(id); }
bool MainThreadQueue::IsMainThread() { return std::this_thread::get_id() == gMainThread.load(); }

}  // namespace Engine

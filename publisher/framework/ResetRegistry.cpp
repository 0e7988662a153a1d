/*
 * Collects reset functions under a mutex and runs them in reverse order of registration, then
 * resets the log manager.
 */
#include "publisher/framework/ResetRegistry.h"

#include <mutex>
#include <vector>

#include "publisher/framework/LogManager.h"

namespace OrvendellGames::Tinkwell {
namespace {

std::mutex gMutex;
std::vector<std::function<void()>>& Resets() {
    static std::vector<std::function<void()>> r;
    return r;
}

}  // namespace

void ResetRegistry::Add(std::function<void()> reset) {
    if (!reset) return;
    std::lock_guard lock(gMutex);
    Resets().push_back(std::move(reset));
}

void ResetRegistry::ResetAllForTests() {
    std::vector<std::function<void()>> resets;
    {
        // Copied so the resets run without the lock; one that calls Add would otherwise lock the
        // same mutex twice.
        std::lock_guard lock(gMutex);
        resets = Resets();
    }
    for (auto it = resets.rbegin(); it != resets.rend(); ++it) (*it)();
    Utilities::LogManager::ResetForTests();
}

}  // namespace OrvendellGames::Tinkwell

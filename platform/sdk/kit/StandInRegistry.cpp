/*
 * Keeps one process-wide list of entries and runs the operations that go through them all. Add and
 * Remove edit the list under its mutex, while the bulk operations copy it first and call the
 * entries' functions with the mutex free. Before such a call they check that the token is still
 * listed, since an earlier call may have removed it.
 */
#include "platform/sdk/kit/StandInRegistry.h"

#include <algorithm>
#include <mutex>
#include <utility>

namespace Platform::Sdk {
namespace {

struct Registry {
    std::mutex Mutex;
    // Counting starts at 1, so a token of 0 can stand for not joined.
    StandInRegistry::Token Next = 1;
    std::vector<std::pair<StandInRegistry::Token, StandInRegistry::Entry>> Entries;
};

Registry& Get() {
    // Built on first use, so a static object that calls Add in its constructor finds it ready and
    // is destroyed before it.
    static Registry r;
    return r;
}

std::vector<std::pair<StandInRegistry::Token, StandInRegistry::Entry>> Snapshot() {
    Registry& r = Get();
    std::lock_guard lock(r.Mutex);
    return r.Entries;
}

bool StillRegistered(StandInRegistry::Token token) {
    Registry& r = Get();
    std::lock_guard lock(r.Mutex);
    return std::any_of(r.Entries.begin(), r.Entries.end(), [token](const auto& e) { return e.first == token; });
}

}  // namespace

StandInRegistry::Token StandInRegistry::Add(Entry entry) {
    Registry& r = Get();
    std::lock_guard lock(r.Mutex);
    const Token token = r.Next++;
    r.Entries.emplace_back(token, std::move(entry));
    return token;
}

void StandInRegistry::Remove(Token token) {
    Registry& r = Get();
    std::lock_guard lock(r.Mutex);
    std::erase_if(r.Entries, [token](const auto& e) { return e.first == token; });
}

// Outside the lock: a reset joins workers and logs, and may make or drop stand-ins; one dropped
// meanwhile is skipped, so no reset reaches a destroyed stand-in.
void StandInRegistry::ResetAll() {
    for (auto& [token, entry] : Snapshot())
        if (entry.Reset && StillRegistered(token)) entry.Reset();
}

std::vector<std::string> StandInRegistry::LoadSimulations(const std::string& folder) {
    std::vector<std::string> bad;
    // An entry without a loader is passed over and does not count as bad.
    for (auto& [token, entry] : Snapshot())
        if (entry.LoadSimulation && StillRegistered(token) && !entry.LoadSimulation(folder)) bad.push_back(entry.Name);
    return bad;
}

std::vector<std::string> StandInRegistry::Names() {
    std::vector<std::string> out;
    for (auto& [token, entry] : Snapshot()) out.push_back(entry.Name);
    return out;
}

size_t StandInRegistry::AnswersOnWorkers() {
    size_t total = 0;
    for (auto& [token, entry] : Snapshot())
        if (entry.AnswersOnWorkers && StillRegistered(token)) total += entry.AnswersOnWorkers();
    return total;
}

}  // namespace Platform::Sdk

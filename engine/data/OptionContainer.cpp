/*
 * Keeps a group of shared debug options free of duplicates, stamps new ones from a process-wide
 * counter, and raises changed after a change to the list, so a call that alters nothing stays
 * silent.
 */
#include "engine/data/OptionContainer.h"

#include <algorithm>
#include <atomic>

namespace Engine {
namespace {
std::atomic<uint64_t> nextSequence{1};
}

void OptionContainer::Add(std::shared_ptr<DebugOption> option) {
    if (!option) return;
    for (auto& e : _entries)
        if (e.Option == option) return;
    _entries.push_back({std::move(option), nextSequence.fetch_add(1)});
    changed.Raise();
}

bool OptionContainer::Remove(const std::shared_ptr<DebugOption>& option) {
    auto it = std::find_if(_entries.begin(), _entries.end(), [&](const Entry& e) { return e.Option == option; });
    if (it == _entries.end()) return false;
    _entries.erase(it);
    changed.Raise();
    return true;
}

bool OptionContainer::Remove(std::string_view name) {
    // Walks from the back so the latest match goes; the copied pointer keeps the option alive
    // through the erase and the event.
    for (size_t i = _entries.size(); i-- > 0;)
        if (_entries[i].Option->Name() == name) return Remove(std::shared_ptr<DebugOption>(_entries[i].Option));
    return false;
}

void OptionContainer::Clear() {
    if (_entries.empty()) return;
    _entries.clear();
    changed.Raise();
}

}  // namespace Engine

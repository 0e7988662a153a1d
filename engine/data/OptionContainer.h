#pragma once
// A group of debug options added to and removed from the panel as one; its options may change
// while it is on the panel (the panel reads it live and hears of changes).
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "engine/core/Event.h"
#include "engine/data/DebugOption.h"

namespace Engine {

class OptionContainer {
public:
    struct Entry {
        std::shared_ptr<DebugOption> Option;
        uint64_t Sequence;  // insertion order, across every container
    };

    // Ignores a null option or one already held.
    void Add(std::shared_ptr<DebugOption> option);
    bool Remove(const std::shared_ptr<DebugOption>& option);
    // The last added option of that name.
    bool Remove(std::string_view name);
    void Clear();
    const std::vector<Entry>& Entries() const { return _entries; }
    size_t Count() const { return _entries.size(); }

    Event<> changed;

private:
    std::vector<Entry> _entries;
};

}  // namespace Engine

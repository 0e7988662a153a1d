#pragma once
// Finds an entry by its `name` member in a list of named content entries.
#include <string_view>
#include <vector>

namespace Engine {

// The first entry's index; -1 when none has the name.
template <class T>
int IndexOfName(const std::vector<T>& entries, std::string_view name) {
    for (size_t i = 0; i < entries.size(); ++i)
        if (entries[i].name == name) return static_cast<int>(i);
    return -1;
}

// The first entry with the name; null when none.
template <class T>
const T* FindByName(const std::vector<T>& entries, std::string_view name) {
    int i = IndexOfName(entries, name);
    return i < 0 ? nullptr : &entries[static_cast<size_t>(i)];
}

}  // namespace Engine

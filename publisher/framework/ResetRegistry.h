#pragma once
// Every static of the framework (lazy singletons, registries, static events) registers how to put
// itself back to its first state, once per kind. Tests call ResetAllForTests between worlds; the
// running app never does.
#include <functional>

namespace OrvendellGames::Tinkwell {

class ResetRegistry {
public:
    // Adds a reset; called once per static kind (a function-local static guards it).
    static void Add(std::function<void()> reset);
    // Runs every reset, newest first, and the framework's fixed ones (logging, runtime services).
    static void ResetAllForTests();
};

}  // namespace OrvendellGames::Tinkwell

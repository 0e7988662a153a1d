#pragma once
// A parameterless signal: handlers run in the order they were added.
#include <functional>
#include <string>

#include "engine/core/Event.h"

namespace OrvendellGames::Tinkwell::Utilities {

class GameEvent {
public:
    void Subscribe(std::function<void()> callback) { _e.Add(std::move(callback)); }
    // Dropped once the owner is destroyed.
    void Subscribe(const Engine::Object* owner, std::string key, std::function<void()> callback) {
        _e.Add(owner, std::move(key), std::move(callback));
    }
    // A handler that throws ends the raise; the exception reaches the raiser.
    void Raise() const { _e.Raise(); }
    size_t SubscriberCount() const { return _e.Count(); }
    void ResetForTests() { _e.Clear(); }

private:
    Engine::Event<> _e;
};

}  // namespace OrvendellGames::Tinkwell::Utilities

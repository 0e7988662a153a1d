#pragma once
// A callback the ads module keeps for later (the rewarded video's success and failure pair): it is
// bound to its owner, an engine object or anything held by shared pointer, and does nothing once
// that owner is gone. Calling runs a copy, so the callback may replace itself (call Show again).
#include <functional>
#include <memory>
#include <utility>

#include "engine/core/Object.h"

namespace OrvendellGames::ZelvarModule {

class AdCallback {
public:
    AdCallback() = default;
    AdCallback(std::nullptr_t) {}
    // Does nothing once the object is destroyed (as its handles read null: after the frame of its Destroy).
    AdCallback(const Engine::Object* owner, std::function<void()> fn)
        : _fn(owner ? std::move(fn) : nullptr), _object(owner ? owner->weak_from_this() : std::weak_ptr<const Engine::Object>()),
          _isObject(true) {}
    // Does nothing once the last shared pointer to the owner has gone.
    template <class T>
    AdCallback(const std::shared_ptr<T>& owner, std::function<void()> fn)
        : _fn(owner ? std::move(fn) : nullptr), _owner(std::shared_ptr<const void>(owner)) {}

    // Holds a function (whether or not its owner still lives).
    explicit operator bool() const { return static_cast<bool>(_fn); }
    bool OwnerAlive() const {
        if (_isObject) {
            auto object = _object.lock();
            return object && !object->IsDestroyed();
        }
        return !_owner.expired();
    }
    // Runs a copy when the owner lives; answers whether it ran.
    bool operator()() const {
        if (!_fn || !OwnerAlive()) return false;
        auto fn = _fn;
        fn();
        return true;
    }

private:
    std::function<void()> _fn;
    std::weak_ptr<const void> _owner;
    std::weak_ptr<const Engine::Object> _object;
    bool _isObject = false;
};

}  // namespace OrvendellGames::ZelvarModule

#pragma once
// The holder behind every plain lazy singleton: built once with T's parameterless constructor on
// the first Get, also under concurrent first reads; ResetRegistry can drop it for tests.
#include <atomic>
#include <memory>
#include <mutex>

#include "publisher/framework/ResetRegistry.h"

namespace OrvendellGames::Tinkwell::detail {

template <class T>
class LazyInstance {
public:
    static T& Get() {
        if (T* p = _ptr.load(std::memory_order_acquire)) return *p;
        std::lock_guard lock(_mutex);
        if (!_holder) {
            static const bool registered = (ResetRegistry::Add([] { Reset(); }), true);
            (void)registered;
            _holder = std::make_shared<T>();
            _ptr.store(_holder.get(), std::memory_order_release);
        }
        return *_holder;
    }
    // For callbacks that must not outlive the instance.
    static std::weak_ptr<T> Weak() {
        Get();
        std::lock_guard lock(_mutex);
        return _holder;
    }
    static bool Exists() { return _ptr.load(std::memory_order_acquire) != nullptr; }
    static void Reset() {
        std::shared_ptr<T> old;
        {
            std::lock_guard lock(_mutex);
            old = std::move(_holder);
            _holder.reset();
            _ptr.store(nullptr, std::memory_order_release);
        }
    }

private:
    static inline std::recursive_mutex _mutex;
    static inline std::shared_ptr<T> _holder;
    static inline std::atomic<T*> _ptr{nullptr};
};

}  // namespace OrvendellGames::Tinkwell::detail

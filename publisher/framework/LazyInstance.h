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
        Storage& s = Store();
        std::lock_guard lock(s.Mutex);
        if (!s.Holder) {
            static const bool registered = (ResetRegistry::Add([] { Reset(); }), true);
            (void)registered;
            s.Holder = std::make_shared<T>();
            _ptr.store(s.Holder.get(), std::memory_order_release);
        }
        return *s.Holder;
    }
    // For callbacks that must not outlive the instance.
    static std::weak_ptr<T> Weak() {
        Get();
        Storage& s = Store();
        std::lock_guard lock(s.Mutex);
        return s.Holder;
    }
    static bool Exists() { return _ptr.load(std::memory_order_acquire) != nullptr; }
    static void Reset() {
        std::shared_ptr<T> old;
        Storage& s = Store();
        {
            std::lock_guard lock(s.Mutex);
            old = std::move(s.Holder);
            s.Holder.reset();
            _ptr.store(nullptr, std::memory_order_release);
        }
    }

private:
    // Built at the first Get, not before main: an instance is then destroyed at exit before the
    // statics that were built earlier (static events it leaves in its destructor) are.
    struct Storage {
        Storage() {}
        ~Storage() { _ptr.store(nullptr, std::memory_order_release); }
        std::recursive_mutex Mutex;
        std::shared_ptr<T> Holder;
    };
    static Storage& Store() {
        static Storage storage;
        return storage;
    }
    static inline std::atomic<T*> _ptr{nullptr};
};

}  // namespace OrvendellGames::Tinkwell::detail

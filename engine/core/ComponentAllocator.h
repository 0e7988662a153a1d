#pragma once
// Components of one size live side by side in large blocks, so the frame's walk over them reads
// memory in order instead of jumping across the heap.
#include <cstddef>
#include <memory>
#include <new>
#include <utility>

namespace Engine {

namespace detail {
// Blocks of same-size slots; thread-safe (the last handle to a component may go on any thread).
void* AllocateComponentBytes(size_t bytes);
void FreeComponentBytes(void* p, size_t bytes);
}  // namespace detail

template <class T>
struct ComponentAllocator {
    using value_type = T;
    ComponentAllocator() = default;
    template <class U>
    ComponentAllocator(const ComponentAllocator<U>&) {}

    T* allocate(size_t n) {
        if constexpr (alignof(T) > alignof(std::max_align_t))
            return static_cast<T*>(::operator new(n * sizeof(T), std::align_val_t{alignof(T)}));
        else
            return static_cast<T*>(detail::AllocateComponentBytes(n * sizeof(T)));
    }
    void deallocate(T* p, size_t n) {
        if constexpr (alignof(T) > alignof(std::max_align_t))
            ::operator delete(p, std::align_val_t{alignof(T)});
        else
            detail::FreeComponentBytes(p, n * sizeof(T));
    }
    template <class U>
    friend bool operator==(const ComponentAllocator&, const ComponentAllocator<U>&) {
        return true;
    }
};

// The one way the engine makes a component: object and handle count in one pooled slot.
template <class T, class... A>
std::shared_ptr<T> MakeComponent(A&&... args) {
    return std::allocate_shared<T>(ComponentAllocator<T>{}, std::forward<A>(args)...);
}

}  // namespace Engine

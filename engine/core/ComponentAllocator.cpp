#include "engine/core/ComponentAllocator.h"

#include <array>
#include <mutex>

namespace Engine::detail {

#if defined(__SANITIZE_ADDRESS__)
// Under the address sanitizer every component gets its own allocation, so a use after free is caught.
void* AllocateComponentBytes(size_t bytes) { return ::operator new(bytes); }
void FreeComponentBytes(void* p, size_t) { ::operator delete(p); }
#else
namespace {

// Size classes of 16 bytes up to 1 KiB, each carved from 64 KiB blocks and refilled from its own
// free list. Blocks are kept for the life of the process: a freed slot serves the next component.
class SlotPool {
public:
    static constexpr size_t kGrain = 16;
    static constexpr size_t kLargest = 1024;
    static constexpr size_t kBlock = 64 * 1024;

    void* Allocate(size_t bytes) {
        if (bytes == 0 || bytes > kLargest) return ::operator new(bytes == 0 ? 1 : bytes);
        const size_t index = (bytes + kGrain - 1) / kGrain;
        const size_t size = index * kGrain;
        std::lock_guard lock(_mutex);
        SizeClass& c = _classes[index];
        if (c.free) {
            void* p = c.free;
            c.free = *static_cast<void**>(p);
            return p;
        }
        if (static_cast<size_t>(c.end - c.next) < size) {
            c.next = static_cast<char*>(::operator new(kBlock));
            c.end = c.next + kBlock;
        }
        void* p = c.next;
        c.next += size;
        return p;
    }

    void Free(void* p, size_t bytes) {
        if (!p) return;
        if (bytes == 0 || bytes > kLargest) {
            ::operator delete(p);
            return;
        }
        std::lock_guard lock(_mutex);
        SizeClass& c = _classes[(bytes + kGrain - 1) / kGrain];
        *static_cast<void**>(p) = c.free;
        c.free = p;
    }

private:
    struct SizeClass {
        void* free = nullptr;
        char* next = nullptr;
        char* end = nullptr;
    };
    std::mutex _mutex;
    std::array<SizeClass, kLargest / kGrain + 1> _classes{};
};

// Never destroyed: components may be released during static destruction.
SlotPool& Pool() {
    static SlotPool* pool = new SlotPool;
    return *pool;
}

}  // namespace

void* AllocateComponentBytes(size_t bytes) { return Pool().Allocate(bytes); }
void FreeComponentBytes(void* p, size_t bytes) { Pool().Free(p, bytes); }
#endif

}  // namespace Engine::detail

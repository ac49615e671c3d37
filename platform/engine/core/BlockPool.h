#pragma once
#include <cstddef>
#include <new>

namespace Quornix::Engine {

// Blocks of memory kept by size class on the thread that frees them, so that what is made and dropped
// again and again (coroutine frames, routine records) reuses its memory instead of going to the heap.
// Larger blocks go straight to the heap. A block may be taken on one thread and given back on another.
namespace BlockPool {
void* Take(std::size_t size);
void Give(void* block, std::size_t size) noexcept;
// Gives this thread a slab of every size it holds no idle block of: an application calls it when it is
// made, so a size its frames first use late (a battle's first contact of a kind) finds blocks waiting.
void Prefill();
}  // namespace BlockPool

// A base whose objects take their memory from the block pool: for what is made and dropped all battle
// long. A class deleted through a base pointer needs a virtual destructor, so the size given back is the
// size taken. Over-aligned types go to the heap.
struct BlockPooled {
    static void* operator new(std::size_t size) { return BlockPool::Take(size); }
    static void operator delete(void* block, std::size_t size) noexcept { BlockPool::Give(block, size); }
    static void* operator new(std::size_t size, std::align_val_t align) { return ::operator new(size, align); }
    static void operator delete(void* block, std::size_t size, std::align_val_t align) noexcept {
        ::operator delete(block, size, align);
    }
};

// An allocator over the block pool, for std::allocate_shared and the containers.
template <class T>
struct PoolAllocator {
    using value_type = T;
    PoolAllocator() = default;
    template <class U>
    PoolAllocator(const PoolAllocator<U>&) noexcept {}  // NOLINT: converts like std::allocator
    T* allocate(std::size_t n) { return static_cast<T*>(BlockPool::Take(n * sizeof(T))); }
    void deallocate(T* p, std::size_t n) noexcept { BlockPool::Give(p, n * sizeof(T)); }
    template <class U>
    bool operator==(const PoolAllocator<U>&) const noexcept {
        return true;
    }
};

}  // namespace Quornix::Engine

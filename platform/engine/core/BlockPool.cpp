#include "platform/engine/core/BlockPool.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <mutex>
#include <utility>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/asan_interface.h>
#define QUORNIX_POISON(p, n) ASAN_POISON_MEMORY_REGION(p, n)
#define QUORNIX_UNPOISON(p, n) ASAN_UNPOISON_MEMORY_REGION(p, n)
#else
#define QUORNIX_POISON(p, n) ((void)(p), (void)(n))
#define QUORNIX_UNPOISON(p, n) ((void)(p), (void)(n))
#endif

namespace Quornix::Engine {

namespace {
constexpr std::size_t Granule = 32;
constexpr std::size_t Classes = 64;  // blocks up to 2 KiB
// Past this many idle blocks of one class, a thread hands half of them to the shared shelves, where other
// threads refill from: blocks taken on one thread and given back on another do not pile up.
constexpr std::uint32_t KeepPerClass = 512;
#if defined(__SANITIZE_ADDRESS__)
// One block a slab, so the sanitizer keeps its guard zones between blocks; each block is then its own heap
// allocation and goes back to the heap where others are passed on, so the leak check sees no idle block.
constexpr std::size_t SlabBytes = 0;
#else
// An empty shelf is refilled with a slab of blocks cut from one heap allocation, so the first uses of a
// size (the first shots, the first contacts) do not go to the heap one by one.
constexpr std::size_t SlabBytes = 4096;
#endif
constexpr std::size_t MaxSlabBlocks = 32;
// Each slab a shelf has cut doubles the next, up to eight times the first: a size a battle holds many of
// reaches its high-water mark in a few heap allocations, not one per slab.
constexpr std::uint32_t MaxSlabDoublings = 3;
constexpr bool SlabsOfOne = SlabBytes == 0;

struct FreeBlock {
    FreeBlock* next;
};

std::size_t BlockSize(std::size_t k) {
    return (k + 1) * Granule;
}

// Idle blocks of one class. An idle block is poisoned under the address sanitizer, so a use after its
// give-back still shows.
struct Shelf {
    FreeBlock* head = nullptr;
    std::uint32_t count = 0;
    // Slabs this shelf has had cut from the heap.
    std::uint32_t slabsCut = 0;

    void Push(void* memory, std::size_t size) {
        auto* block = static_cast<FreeBlock*>(memory);
        block->next = head;
        head = block;
        ++count;
        QUORNIX_POISON(block, size);
    }
    void* Pop(std::size_t size) {
        FreeBlock* block = head;
        if (!block) return nullptr;
        QUORNIX_UNPOISON(block, size);
        head = block->next;
        --count;
        return block;
    }
    // Moves up to `n` blocks of `size` onto `to`.
    void MoveTo(Shelf& to, std::uint32_t n, std::size_t size) {
        for (; n > 0 && head; --n) to.Push(Pop(size), size);
    }
};

// Blocks are cut from slabs, which never go back to the heap; what a thread leaves (on its exit or past
// its keep) waits here for the next refill of any thread.
struct Shared {
    std::mutex lock;
    std::array<Shelf, Classes> shelves{};
};
Shared& SharedShelves() {
    static auto* shared = new Shared;  // never destroyed: threads may give blocks back during exit
    return *shared;
}

struct Shelves {
    std::array<Shelf, Classes> shelves{};
    ~Shelves();
};

// Set once the thread's shelves are gone: blocks taken or given later in its teardown use the shared ones.
thread_local bool shelvesGone = false;
thread_local Shelves local;

Shelves::~Shelves() {
    if constexpr (SlabsOfOne) {
        for (std::size_t k = 0; k < Classes; ++k)
            while (void* block = shelves[k].Pop(BlockSize(k))) ::operator delete(block);
    } else {
        Shared& shared = SharedShelves();
        const std::lock_guard guard(shared.lock);
        for (std::size_t k = 0; k < Classes; ++k)
            shelves[k].MoveTo(shared.shelves[k], shelves[k].count, BlockSize(k));
    }
    shelvesGone = true;
}

// Class 0 holds blocks of up to one granule, class k blocks of up to k+1 granules.
std::size_t ClassOf(std::size_t size) {
    return size == 0 ? 0 : (size - 1) / Granule;
}

// Fills `shelf` (empty) with blocks of class `k`: first from the shared shelves, else from a new slab.
void Refill(Shelf& shelf, std::size_t k) {
    const std::size_t size = BlockSize(k);
    const std::uint32_t doublings = std::min(shelf.slabsCut, MaxSlabDoublings);
    const std::size_t blocks =
        std::clamp<std::size_t>((SlabBytes << doublings) / size, 1, MaxSlabBlocks << doublings);
    if constexpr (!SlabsOfOne) {
        Shared& shared = SharedShelves();
        const std::lock_guard guard(shared.lock);
        shared.shelves[k].MoveTo(shelf, static_cast<std::uint32_t>(blocks), size);
        if (shelf.head) return;
        ++shelf.slabsCut;
    }
    const std::size_t slabBytes = blocks * size;
    auto* slab = static_cast<unsigned char*>(::operator new(slabBytes));
    for (std::size_t i = blocks; i-- > 0;) shelf.Push(slab + i * size, size);
}

void* TakeShared(std::size_t k) {
    Shared& shared = SharedShelves();
    {
        const std::lock_guard guard(shared.lock);
        if (void* block = shared.shelves[k].Pop(BlockSize(k))) return block;
    }
    return ::operator new(BlockSize(k));
}
}  // namespace

void* BlockPool::Take(std::size_t size) {
    const std::size_t k = ClassOf(size);
    if (k >= Classes) return ::operator new(size);
    if (shelvesGone) return TakeShared(k);
    Shelf& shelf = local.shelves[k];
    if (!shelf.head) Refill(shelf, k);
    return shelf.Pop(BlockSize(k));
}

void BlockPool::Prefill() {
    // Under the sanitizer every block is its own heap allocation anyway.
    if (SlabsOfOne || shelvesGone) return;
    for (std::size_t k = 0; k < Classes; ++k)
        if (!local.shelves[k].head) Refill(local.shelves[k], k);
}

void BlockPool::Give(void* block, std::size_t size) noexcept {
    if (!block) return;
    const std::size_t k = ClassOf(size);
    if (k >= Classes) {
        ::operator delete(block);
        return;
    }
    const std::size_t blockSize = BlockSize(k);
    if (SlabsOfOne && (shelvesGone || local.shelves[k].count >= KeepPerClass)) {
        ::operator delete(block);
        return;
    }
    if (shelvesGone) {
        Shared& shared = SharedShelves();
        const std::lock_guard guard(shared.lock);
        shared.shelves[k].Push(block, blockSize);
        return;
    }
    Shelf& shelf = local.shelves[k];
    if (shelf.count >= KeepPerClass) {
        Shared& shared = SharedShelves();
        const std::lock_guard guard(shared.lock);
        shelf.MoveTo(shared.shelves[k], KeepPerClass / 2, blockSize);
    }
    shelf.Push(block, blockSize);
}

}  // namespace Quornix::Engine

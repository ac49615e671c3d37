#include "platform/engine/core/BlockPool.h"

#include <array>
#include <cstdint>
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
// Past this many idle blocks of one class, the rest go back to the heap: a burst does not pin memory.
constexpr std::uint32_t KeepPerClass = 512;

struct FreeBlock {
    FreeBlock* next;
};

struct Shelves {
    std::array<FreeBlock*, Classes> heads{};
    std::array<std::uint32_t, Classes> counts{};
    ~Shelves();
};

// Set once the thread's shelves are gone: blocks freed later in the thread's teardown go to the heap.
thread_local bool shelvesGone = false;
thread_local Shelves shelves;

Shelves::~Shelves() {
    for (std::size_t k = 0; k < Classes; ++k)
        while (FreeBlock* block = heads[k]) {
            QUORNIX_UNPOISON(block, (k + 1) * Granule);
            heads[k] = block->next;
            ::operator delete(block);
        }
    shelvesGone = true;
}

// Class 0 holds blocks of up to one granule, class k blocks of up to k+1 granules.
std::size_t ClassOf(std::size_t size) {
    return size == 0 ? 0 : (size - 1) / Granule;
}
}  // namespace

void* BlockPool::Take(std::size_t size) {
    const std::size_t k = ClassOf(size);
    if (k >= Classes || shelvesGone) return ::operator new(size);
    if (FreeBlock* block = shelves.heads[k]) {
        // An idle block is poisoned under the address sanitizer, so a use after its give-back still shows.
        QUORNIX_UNPOISON(block, (k + 1) * Granule);
        shelves.heads[k] = block->next;
        --shelves.counts[k];
        return block;
    }
    return ::operator new((k + 1) * Granule);
}

void BlockPool::Give(void* block, std::size_t size) noexcept {
    if (!block) return;
    const std::size_t k = ClassOf(size);
    if (k >= Classes || shelvesGone || shelves.counts[k] >= KeepPerClass) {
        ::operator delete(block);
        return;
    }
    auto* free = static_cast<FreeBlock*>(block);
    free->next = shelves.heads[k];
    shelves.heads[k] = free;
    ++shelves.counts[k];
    QUORNIX_POISON(block, (k + 1) * Granule);
}

}  // namespace Quornix::Engine

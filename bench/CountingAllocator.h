#pragma once
// Counts every allocation of the program through operator new; include it in the one source file of a
// benchmark program (it replaces the global operators).
#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <new>

namespace Quornix::Bench {

inline std::atomic<std::uint64_t> allocationCount{0};

inline std::uint64_t Allocations() {
    return allocationCount.load(std::memory_order_relaxed);
}

// Allocations per iteration between two counts.
inline double PerIteration(std::uint64_t before, std::uint64_t after, std::int64_t iterations) {
    return iterations > 0 ? static_cast<double>(after - before) / static_cast<double>(iterations) : 0;
}

}  // namespace Quornix::Bench

// GCC reads the inlined replacement pair below as new matched with free.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

void* operator new(std::size_t size) {
    Quornix::Bench::allocationCount.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) {
    return ::operator new(size);
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    Quornix::Bench::allocationCount.fetch_add(1, std::memory_order_relaxed);
    return std::malloc(size ? size : 1);
}
void* operator new[](std::size_t size, const std::nothrow_t& tag) noexcept {
    return ::operator new(size, tag);
}
void* operator new(std::size_t size, std::align_val_t align) {
    Quornix::Bench::allocationCount.fetch_add(1, std::memory_order_relaxed);
    const auto alignment = static_cast<std::size_t>(align);
    if (void* p = std::aligned_alloc(alignment, (size + alignment - 1) / alignment * alignment)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size, std::align_val_t align) {
    return ::operator new(size, align);
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete[](void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete(void* p, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept {
    std::free(p);
}

#pragma once
// Counts every allocation of the program through operator new; include it in the one source file of a
// benchmark program (it replaces the global operators).
#include <cstdint>

#include "tests/fixtures/engine/CountingAllocator.h"

namespace Quornix::Bench {

inline std::uint64_t Allocations() {
    return Testing::Allocations();
}

// Allocations per iteration between two counts.
inline double PerIteration(std::uint64_t before, std::uint64_t after, std::int64_t iterations) {
    return iterations > 0 ? static_cast<double>(after - before) / static_cast<double>(iterations) : 0;
}

}  // namespace Quornix::Bench

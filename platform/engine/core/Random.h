#pragma once
#include <cstdint>
#include <random>

#include "platform/engine/core/Math.h"

namespace Quornix::Engine {

// One application's seedable random source.
class Random {
public:
    explicit Random(std::uint64_t seed) : engine(seed) {}
    void Seed(std::uint64_t seed) { engine.seed(seed); }
    // An integer in [lo, hi); lo when the range is empty.
    int Range(int lo, int hi);
    // A float in [lo, hi].
    float Range(float lo, float hi);
    // A float in [0, 1].
    float Value() { return Range(0.0f, 1.0f); }
    Vector3 InsideUnitSphere();
    Vector2 InsideUnitCircle();
    Vector3 OnUnitSphere();

    // Reads of the current application's source.
    static int RangeInt(int lo, int hi);
    static float RangeFloat(float lo, float hi);
    static float Value01();

private:
    std::mt19937_64 engine;
};

}  // namespace Quornix::Engine

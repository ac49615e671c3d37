/*
 * Draws numbers from one seeded engine, with static versions that use the current application's
 * source.
 */
#include "platform/engine/core/Random.h"

#include <cmath>

#include "platform/engine/core/AppContext.h"

namespace Quornix::Engine {

int Random::Range(int lo, int hi) {
    // An empty range returns before drawing, so the engine's sequence does not advance.
    if (hi <= lo) return lo;
    return std::uniform_int_distribution<int>(lo, hi - 1)(engine);
}

float Random::Range(float lo, float hi) {
    if (hi <= lo) return lo;
    // The top 53 bits are divided by 2^53 - 1, so both 0 and 1 can occur.
    double u = static_cast<double>(engine() >> 11) * (1.0 / 9007199254740991.0);  // [0, 1]
    return static_cast<float>(lo + (hi - lo) * u);
}

Vector3 Random::InsideUnitSphere() {
    for (;;) {
        Vector3 v(Range(-1.0f, 1.0f), Range(-1.0f, 1.0f), Range(-1.0f, 1.0f));
        // Points in the cube's corners are drawn again, since scaling them inwards would crowd
        // some directions.
        if (glm::dot(v, v) <= 1.0f) return v;
    }
}

Vector2 Random::InsideUnitCircle() {
    for (;;) {
        Vector2 v(Range(-1.0f, 1.0f), Range(-1.0f, 1.0f));
        if (glm::dot(v, v) <= 1.0f) return v;
    }
}

Vector3 Random::OnUnitSphere() {
    for (;;) {
        Vector3 v = InsideUnitSphere();
        float m = std::sqrt(glm::dot(v, v));
        // Points too close to the centre are redrawn to avoid dividing by almost zero.
        if (m > 1e-4f) return v / m;
    }
}

int Random::RangeInt(int lo, int hi) {
    return AppContext::Require().random->Range(lo, hi);
}
float Random::RangeFloat(float lo, float hi) {
    return AppContext::Require().random->Range(lo, hi);
}
float Random::Value01() {
    return AppContext::Require().random->Value();
}

}  // namespace Quornix::Engine

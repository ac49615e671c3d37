/*
 * Finds the colliders in a sphere and filters out repeated victims; Sphere must open a strike,
 * since it forgets those First recorded.
 */
#include "ai/mobs/StrikeScratch.h"

#include <algorithm>

namespace Quornix::AI {

std::span<Engine::Collider* const> StrikeScratch::Sphere(const Engine::Vector3& centre, float radius,
                                                         Engine::LayerMask mask) {
    struck.clear();
    return found.Sphere(centre, radius, mask);
}

// Victims are compared by address, so one victim needs one pointer throughout.
bool StrikeScratch::First(const void* victim) {
    if (std::find(struck.begin(), struck.end(), victim) != struck.end()) return false;
    struck.push_back(victim);
    return true;
}

}  // namespace Quornix::AI

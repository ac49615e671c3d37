#include "ai/mobs/StrikeScratch.h"

#include <algorithm>

#include "platform/engine/physics/Physics.h"

namespace Quornix::AI {

std::span<Engine::Collider* const> StrikeScratch::Sphere(const Engine::Vector3& centre, float radius,
                                                         Engine::LayerMask mask) {
    struck.clear();
    for (;;) {
        const int count = Engine::Physics::OverlapSphereNonAlloc(centre, radius, found, mask);
        // A full buffer may have left some out: grown, the query is asked again.
        if (static_cast<std::size_t>(count) < found.size())
            return {found.data(), static_cast<std::size_t>(count)};
        found.resize(found.size() * 2);
    }
}

bool StrikeScratch::First(const void* victim) {
    if (std::find(struck.begin(), struck.end(), victim) != struck.end()) return false;
    struck.push_back(victim);
    return true;
}

}  // namespace Quornix::AI

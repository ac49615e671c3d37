#pragma once
#include <span>
#include <vector>

#include "platform/engine/core/LayerMask.h"
#include "platform/engine/core/Math.h"
#include "platform/engine/physics/OverlapBuffer.h"

namespace Quornix::AI {

// What a creature's strike looks through, kept from strike to strike so that a strike allocates nothing
// once the buffers have their room: every collider a sphere overlaps (all of them, nearest first, as
// OverlapSphere lists them) and the victims struck so far this time.
class StrikeScratch {
public:
    // Room for a strike among a crowd, made with the creature rather than in its first strike.
    StrikeScratch() : found(16) { struck.reserve(16); }
    // A new strike: the overlapped colliders, and no victim struck yet.
    std::span<Engine::Collider* const> Sphere(const Engine::Vector3& centre, float radius,
                                              Engine::LayerMask mask);
    // True the first time this strike names `victim`.
    bool First(const void* victim);
    int Struck() const { return static_cast<int>(struck.size()); }

private:
    Engine::OverlapBuffer found;
    std::vector<const void*> struck;
};

}  // namespace Quornix::AI

#pragma once
#include <span>
#include <vector>

#include "platform/engine/physics/Physics.h"

namespace Quornix::Heroes {

// Overlap queries into slots kept by their user: the same colliders in the same order as the queries
// that return a list, without a list per shot. A query that fills every slot grows the slots and asks
// again, so nothing is ever cut off; once the slots have grown to a battle's crowd nothing is allocated.
// The answer lasts until the next query on the same buffer.
class OverlapBuffer {
public:
    using Trigger = Engine::QueryTriggerInteraction;

    std::span<Engine::Collider* const> Sphere(const Engine::Vector3& position, float radius,
                                              Engine::LayerMask mask = Engine::Physics::AllLayers,
                                              Trigger triggers = Trigger::UseGlobal) {
        return Fill([&](std::span<Engine::Collider*> out) {
            return Engine::Physics::OverlapSphereNonAlloc(position, radius, out, mask, triggers);
        });
    }
    std::span<Engine::Collider* const> Box(const Engine::Vector3& center, const Engine::Vector3& halfExtents,
                                           const Engine::Quaternion& orientation,
                                           Engine::LayerMask mask = Engine::Physics::AllLayers,
                                           Trigger triggers = Trigger::UseGlobal) {
        return Fill([&](std::span<Engine::Collider*> out) {
            return Engine::Physics::OverlapBoxNonAlloc(center, halfExtents, out, orientation, mask, triggers);
        });
    }

private:
    static constexpr std::size_t FirstSlots = 32;

    template <class Query>
    std::span<Engine::Collider* const> Fill(Query&& query) {
        if (slots.empty()) slots.resize(FirstSlots);
        for (;;) {
            const int n = query(std::span<Engine::Collider*>(slots));
            if (n < static_cast<int>(slots.size()))
                return {slots.data(), static_cast<std::size_t>(n < 0 ? 0 : n)};
            slots.resize(slots.size() * 2);
        }
    }

    std::vector<Engine::Collider*> slots;
};

}  // namespace Quornix::Heroes

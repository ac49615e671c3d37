#pragma once
#include <span>
#include <vector>

#include "platform/engine/physics/Physics.h"

namespace Quornix::Engine {

// Overlap queries into slots kept by their user: the same colliders in the same order as the queries
// that return a list, without a list per shot. A query that fills every slot grows the slots and asks
// again, so nothing is ever cut off; once the slots have grown to a battle's crowd nothing is allocated.
// The answer lasts until the next query on the same buffer.
class OverlapBuffer {
public:
    using Trigger = QueryTriggerInteraction;

    OverlapBuffer() = default;
    // Room made up front, where the owner would rather not grow it in its first query.
    explicit OverlapBuffer(std::size_t room) : slots(room) {}

    std::span<Collider* const> Sphere(const Vector3& position, float radius,
                                      LayerMask mask = Physics::AllLayers,
                                      Trigger triggers = Trigger::UseGlobal) {
        return Fill([&](std::span<Collider*> out) {
            return Physics::OverlapSphereNonAlloc(position, radius, out, mask, triggers);
        });
    }
    std::span<Collider* const> Box(const Vector3& center, const Vector3& halfExtents,
                                   const Quaternion& orientation, LayerMask mask = Physics::AllLayers,
                                   Trigger triggers = Trigger::UseGlobal) {
        return Fill([&](std::span<Collider*> out) {
            return Physics::OverlapBoxNonAlloc(center, halfExtents, out, orientation, mask, triggers);
        });
    }

private:
    static constexpr std::size_t FirstSlots = 32;

    template <class Query>
    std::span<Collider* const> Fill(Query&& query) {
        if (slots.empty()) slots.resize(FirstSlots);
        for (;;) {
            const int n = query(std::span<Collider*>(slots));
            if (n < static_cast<int>(slots.size()))
                return {slots.data(), static_cast<std::size_t>(n < 0 ? 0 : n)};
            slots.resize(slots.size() * 2);
        }
    }

    std::vector<Collider*> slots;
};

}  // namespace Quornix::Engine

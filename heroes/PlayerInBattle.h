#pragma once
#include <functional>

#include "heroes/Team.h"
#include "platform/engine/core/Object.h"
#include "platform/engine/core/Transform.h"

namespace Quornix::Heroes {

// One participant of a battle (hero or bot) in the mode's players-in-battle list.
struct PlayerInBattle {
    int ID = -1000;
    Team team = Team::Standalone;
    // The hero's root (its collider is the body collider) and the body point used as aim and effect point.
    Engine::Ref<Engine::Transform> transform;
    Engine::Ref<Engine::Transform> body;
    // Asks the participant's damage handler; none: never invulnerable.
    std::function<bool()> damageHandlerInvulnerable;

    // The entry that stands for "no participant".
    static PlayerInBattle Empty() { return PlayerInBattle{}; }
    bool IsEmpty() const { return ID == -1000 && team == Team::Standalone; }
    bool IsInvulnerable() const {
        return IsEmpty() || (damageHandlerInvulnerable && damageHandlerInvulnerable());
    }
    bool operator==(const PlayerInBattle& other) const { return ID == other.ID && team == other.team; }
};

}  // namespace Quornix::Heroes

#pragma once
#include "heroes/Team.h"
#include "platform/engine/core/Object.h"
#include "platform/engine/core/Transform.h"

namespace Quornix::Heroes {

class DamageHandler;

// One participant of a battle (hero or bot) in the mode's players-in-battle list.
struct PlayerInBattle {
    int ID = -1000;
    Team team = Team::Standalone;
    // The hero's root (its collider is the body collider) and the body point used as aim and effect point.
    Engine::Ref<Engine::Transform> transform;
    Engine::Ref<Engine::Transform> body;
    // The participant's damage handler, asked for invulnerability; none: never invulnerable. Held by
    // reference, so copying an entry (every lookup and every target kept) allocates nothing.
    Engine::Ref<DamageHandler> damageHandler;

    // The entry that stands for "no participant".
    static PlayerInBattle Empty() { return PlayerInBattle{}; }
    bool IsEmpty() const { return ID == -1000 && team == Team::Standalone; }
    bool IsInvulnerable() const;
    bool operator==(const PlayerInBattle& other) const { return ID == other.ID && team == other.team; }
};

}  // namespace Quornix::Heroes

/*
 * Shared base of target finding: it keeps the shooter, its team and the battle's roster, and
 * supplies the search and geometry that concrete aiming kinds build on. Init must run first, since
 * without a shooter or roster the search here finds nobody. A search raises _enemyWasFound, and
 * FoundEnemy later clears it and passes the target to the listener.
 */
#include "heroes/aiming/AimingSystem.h"

#include <cmath>

#include "foundation/settings/RuntimeValues.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/physics/Collider.h"
#include "platform/engine/physics/Physics.h"

namespace Quornix::Heroes {

using Engine::Vector3;
using Heroes::PlayerInBattle;

void AimingSystem::Init(const Weapon& weaponData, Engine::Transform* shooter, const HeroGlobalData& teamData,
                        BaseSight* sight) {
    _roster.Reset(Heroes::BattleRoster::Current());
    _teamNumber = teamData.team;
    _shooter.Reset(shooter);
    SetInternalParametres(weaponData, sight);
}

const std::list<PlayerInBattle>* AimingSystem::Players() const {
    BattleRoster* roster = _roster.Get();
    return roster ? &roster->GetPlayers() : nullptr;
}

void AimingSystem::FoundEnemy(const PlayerInBattle& enemy) {
    // An empty enemy leaves the flag raised, so a target can be marked as seen for several frames
    // before it is reported.
    if (_enemyWasFound && !enemy.IsEmpty()) {
        _enemyWasFound = false;
        OnFindTarget(enemy);
    }
}

PlayerInBattle AimingSystem::ChooseCandidate(const std::function<bool(Engine::Transform*)>& test) {
    PlayerInBattle best = PlayerInBattle::Empty();
    const auto* players = Players();
    if (!players || !_shooter) return best;
    const Vector3 origin = _shooter->Position();
    float bestDistance = 0;
    bool found = false;
    for (const auto& player : *players) {
        if (!IsPlayerEnemy(player) || player.IsInvulnerable()) continue;
        Engine::Transform* root = player.transform.Get();
        // The test must reject a null transform, because the position is read as soon as it
        // passes.
        if (!test(root)) continue;
        const float d = Engine::Vec::SqrMagnitude(root->Position() - origin);
        if (!found || d < bestDistance) {
            best = player;
            bestDistance = d;
            found = true;
            _enemyWasFound = true;
        }
    }
    return best;
}

bool AimingSystem::RectangleTest(Engine::Transform* target, float distance, float width) const {
    if (!target || !_shooter) return false;
    const Vector3 shooter = _shooter->Position();
    Vector3 v = target->Position() - shooter;
    v.y = 0;
    const float length = Engine::Vec::Magnitude(v);
    if (length * length >= distance * distance || length <= 0) return false;
    const Vector3 forward = _shooter->Forward();
    const Vector3 direction = v / length;
    if (glm::dot(forward, direction) <= 0) return false;
    const float alpha = glm::radians(Engine::Vec::Angle(forward, v));
    // Sideways offset against half the width: with width 2, a target 5 away at 10 degrees is 0.87
    // off the axis and passes, while at 30 degrees it is 2.5 off and fails.
    if (length * std::sin(alpha) > width / 2 || length * std::cos(alpha) > distance) return false;
    const Vector3 from = shooter + Engine::Vec::Up();
    const Vector3 to = target->Position() + Engine::Vec::Up();
    Engine::RaycastHit hit;
    // The checks above ignore height but this ray does not, so a target far above or below can
    // pass them and still lie beyond its range.
    if (!Engine::Physics::Raycast(from, Engine::Vec::Normalized(to - from), hit, distance,
                                  Foundation::RuntimeValues::Layers().TerrainBittableVerticalPlayer))
        return false;
    return hit.collider->CompareTag("Player") || hit.collider->CompareTag("Mob");
}

PlayerInBattle AimingSystem::Refresh(const PlayerInBattle& player) const {
    const auto* players = Players();
    if (player.IsEmpty() || !players) return PlayerInBattle::Empty();
    // Matching by id swaps a copy kept from an earlier frame for the current entry.
    for (const auto& p : *players)
        if (p.ID == player.ID) return p;
    return PlayerInBattle::Empty();
}

}  // namespace Quornix::Heroes

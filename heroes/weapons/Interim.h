#pragma once
// Interim forms of the prop damage handler and the creature hook, kept to the names the weapons use. They
// give way to the full forms of the battle and mob code when those are merged; until then the weapons and
// their tests run on these.
#include <cstdint>
#include <list>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "heroes/BattleRoster.h"
#include "heroes/DamageHandler.h"
#include "heroes/HeroGlobalData.h"
#include "heroes/HeroGlobalDataComponent.h"
#include "heroes/LifeObjDamageHandler.h"
#include "heroes/PlayerDamageHandler.h"
#include "heroes/PlayerInBattle.h"
#include "heroes/Team.h"
#include "heroes/WeaponsStaticLib.h"
#include "platform/engine/core/Component.h"
#include "platform/engine/core/Event.h"
#include "platform/engine/core/Math.h"

namespace Quornix::Heroes {

// A prop's handler: hits go to the prop's reaction, health is not touched; never initialised, so its
// team stays Standalone and both teams hit it.
class ObjectDamageHandler : public DamageHandler {
public:
    void DamageInternal(float& damage, int weaponId, const HeroGlobalData& source,
                        std::optional<Engine::Vector3> hitPosition) override;
    int HitsTaken() const { return hitsTaken; }

private:
    int hitsTaken = 0;
};

// A computer-controlled creature that weapons can hurt.
class AbstractMob : public Engine::Component {
public:
    virtual void Damage(float damageWeapon, int weaponID, const Engine::Vector3& applyPosition,
                        const HeroGlobalData& sourceDamage) = 0;
    virtual Heroes::Team GetTeam() const { return Heroes::Team::Mob; }
    // Throws the creature along `direction` for `time` seconds; creatures without a body ignore it.
    virtual void PushBack(const Engine::Vector3& /*direction*/, float /*force*/, float /*time*/) {}
    // The creature's current health (blasts take a share of it); none without a health component.
    virtual float GetCurrentHp() const { return 0; }
    // The creature's death in water with `source`, asked on the master client; creatures without a
    // health component, or that may not die in water, ignore it.
    virtual void WaterDeath(const HeroGlobalData& /*source*/) {}
    // Lets a held creature walk again.
    virtual void SetCanRun(bool /*value*/) {}
};

}  // namespace Quornix::Heroes

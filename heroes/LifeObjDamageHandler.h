#pragma once
#include "heroes/DamageHandler.h"
#include "heroes/HeroDataSource.h"

namespace Quornix::Engine {
class Rigidbody;
}

namespace Quornix::Heroes {

// Damage handler of living things: hit effects by weapon kind, small blood and the damage number.
class LifeObjDamageHandler : public DamageHandler {
public:
    static constexpr const char* ELECTRIC_DAMAGE_VFX = "ParticleSystems/Electro/Electro_dmg";
    static constexpr const char* MELEE_DAMAGE_VFX = "ParticleSystems/hit_melee";

    BloodColor bloodColor = BloodColor::Green;

    void DamageInternal(float& damage, int weaponId, const HeroGlobalData& source,
                        std::optional<Engine::Vector3> hitPosition) override;
    void DeathInternal(int weaponId, const HeroGlobalData& source) override;
    virtual void ShowVisualDamageByWeapon(int weaponId, std::optional<Engine::Vector3> hitPosition);
    virtual Engine::Transform* VfxParent() const { return transform(); }
    virtual void CreateSmallBlood();

protected:
    void Init() override;
    // True when this copy is owned here by a player (the local player's own hero).
    virtual bool IsPlayerControlledHere() const { return false; }

    Engine::Ref<Engine::Rigidbody> body;
    bool alreadyDead = false;
};

}  // namespace Quornix::Heroes

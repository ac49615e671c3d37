#pragma once
#include <cmath>

#include "heroes/HeroSeams.h"
#include "platform/engine/core/Component.h"

namespace Quornix::Effects {

// A hero's armour: scales incoming damage. Both factors are 1 unless effects change them.
class Armor : public Engine::Component, public Heroes::DamageReduction {
public:
    float ReduceDamage(float damage) const override {
        return armorFactor * damage * (2 - damageReduceMultiplier);
    }
    float ArmorFactor() const { return armorFactor; }
    void SetArmorFactor(float value) {
        if (std::isfinite(value)) armorFactor = value;
    }
    float DamageReduceMultiplier() const { return damageReduceMultiplier; }
    void SetDamageReduceMultiplier(float value) {
        if (std::isfinite(value)) damageReduceMultiplier = value;
    }

protected:
    bool WantsFrameCalls() const override { return false; }

private:
    float armorFactor = 1;
    float damageReduceMultiplier = 1;
};

}  // namespace Quornix::Effects

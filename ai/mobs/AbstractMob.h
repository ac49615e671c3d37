#pragma once
#include "ai/mobs/MobHealthLogic.h"
#include "heroes/HeroGlobalDataComponent.h"
#include "heroes/weapons/Interim.h"
#include "platform/engine/core/Object.h"

namespace Quornix::AI {

// The body of a computer-controlled creature as the weapons reach it (the heroes' creature hook): its
// view, its identity and its health, all on its own object.
class AbstractMob : public Heroes::AbstractMob {
public:
    Engine::Ref<Net::NetworkView> _networkView;
    Engine::Ref<Heroes::HeroGlobalDataComponent> _heroGlobalData;
    Engine::Ref<MobHealthLogic> _mobHealth;

    Heroes::Team GetTeam() const override {
        const auto* identity = _heroGlobalData.Get();
        return identity ? identity->Team() : Heroes::Team::Mob;
    }
    // The water's death reaches the creature's health, which decides it on the master.
    void WaterDeath(const Heroes::HeroGlobalData& source) override {
        if (MobHealthLogic* health = _mobHealth.Get()) health->WaterDeath(source);
    }

protected:
    void Awake() override;
    bool WantsFrameCalls() const override { return false; }
};

}  // namespace Quornix::AI

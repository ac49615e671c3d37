#pragma once
#include "ai/mobs/MobHealthLogic.h"
#include "heroes/HeroGlobalDataComponent.h"
#include "heroes/weapons/Interim.h"
#include "platform/engine/core/Object.h"

namespace Quornix::Heroes {
class BodyFixedPoints;
}

namespace Quornix::AI {

class MobAnimatorSync;
class MobAudio;

// The base of everything the weapons, ultas and explosions treat as a creature (the creatures, the boss,
// the arena's rescued characters): its view, identity, health, animation sync, voice and body points, all
// found on its own object when not set.
class AbstractMob : public Heroes::AbstractMob {
public:
    Engine::Ref<Net::NetworkView> _networkView;
    Engine::Ref<Heroes::HeroGlobalDataComponent> _heroGlobalDataComponent;
    Engine::Ref<MobHealthLogic> _mobHealthLogic;
    Engine::Ref<MobAnimatorSync> _mobAnimatorSync;
    Engine::Ref<MobAudio> _mobAudio;
    Engine::Ref<Heroes::BodyFixedPoints> fixedBodyPoints;

    Heroes::Team GetTeam() const override {
        const auto* identity = _heroGlobalDataComponent.Get();
        return identity ? identity->Team() : Heroes::Team::Mob;
    }
    bool NetworkViewIsMine() const;
    // The arena's rescued characters answer true: a landing duck kills them outright.
    virtual bool IsRescuedCharacter() const { return false; }
    // The water's death reaches the creature's health, which decides it on the master.
    void WaterDeath(const Heroes::HeroGlobalData& source) override {
        if (MobHealthLogic* health = _mobHealthLogic.Get()) health->WaterDeath(source);
    }

protected:
    void Awake() override;
    bool WantsFrameCalls() const override { return false; }
};

}  // namespace Quornix::AI

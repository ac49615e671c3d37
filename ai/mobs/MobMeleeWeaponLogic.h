#pragma once
#include <functional>

#include "ai/mobs/MobAttackLogic.h"
#include "ai/mobs/StrikeScratch.h"
#include "platform/engine/core/Routine.h"

namespace Quornix::AI {

// The bite: aimed at the nearest enemy in reach and in the melee cone, it waits its reload, plays the
// attack, and 0.2 s later hits everything in front within the cone once. Master only.
class MobMeleeWeaponLogic : public AbstractWeaponLogic {
public:
    static constexpr int MOB_MELEE_WEAPON_ID = 4;
    float _pauseAfterAttackBeforeDamage = 0.2f;
    float _verticalCone = 50;
    float _swordConeAngle = 30;

    bool Aiming() override;
    void Attack(std::function<void()> endAttackAction) override;
    // Whether a victim at `point` is in the bite's cone: in front, and within either angle.
    bool InBite(const Engine::Vector3& point);

private:
    Engine::Routine Bite(std::function<void()> endAttackAction);
    StrikeScratch scratch;
};

// An attack animation's end, reported by an event in its clip.
class EndAttackAnimationEvent : public Engine::Component {
public:
    std::function<void()> endAttack;
    void SetEndAttackAction(std::function<void()> action) { endAttack = std::move(action); }
    void EndAttackEvent() {
        if (endAttack) endAttack();
    }

    bool OnMessage(std::string_view name, const std::any& argument) override;

protected:
    bool WantsFrameCalls() const override { return false; }
};

}  // namespace Quornix::AI

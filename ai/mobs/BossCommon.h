#pragma once
#include <functional>
#include <memory>
#include <string>

#include "ai/mobs/MobCommon.h"
#include "backend/records/MobRecords.h"
#include "platform/engine/core/Math.h"
#include "platform/engine/core/Object.h"
#include "platform/engine/core/Routine.h"

namespace Quornix::AI {

class BossBehaviourModel;
class NemesisMeleeAttack;
class NemesisRocketAttack;
class NemesisRunningAttack;

// The arena boss's body: a creature body set up from its own named record, with three attacks that its
// brain drives on the master. It takes hits only once set up, and is neither stunned nor pushed; its
// object stays hidden until the boss spawner brings it in.
class BossCommon : public MobCommon {
public:
    // From the set-up to the first decision of the brain.
    static constexpr float BrainDelay = 1;

    Engine::Ref<NemesisRunningAttack> _nemesisRunningAttack;
    Engine::Ref<NemesisMeleeAttack> _nemesisMeleeAttack;
    Engine::Ref<NemesisRocketAttack> _nemesisRocketAttack;
    bool _isMeleeAttack = false;
    Engine::Ref<BossBehaviourModel> _behaviour;
    std::string _bossServerName;

    using MobCommon::Init;
    // Every client: the numbers from the boss's record (health only on a first set-up); on the master
    // also its death handling and, a second later, its brain. False (logged) without the record.
    bool Init(bool firstInit);
    void StartAppearance();
    void StartMeleeAttack(std::function<void()> endAttackAction);
    void StartRunningAttack(const Engine::Vector3& target, std::function<void()> endAttackAction);
    void StartRocketAttack(const Engine::Vector3& target, std::function<void()> endAttackAction);
    bool CanMeleeAttack() const;
    bool CanRunningAttack() const;
    bool CanRocketAttack() const;
    void ResetAllAttacks();

    void Damage(float damageWeapon, int weaponID, const Engine::Vector3& applyPosition,
                const Heroes::HeroGlobalData& sourceDamage) override;
    void PushBack(const Engine::Vector3& /*direction*/, float /*force*/, float /*time*/) override {}
    void Death() override;

protected:
    void Awake() override;
    // The brain drives the attacks: no attack ticking.
    void Update() override {}

private:
    Engine::Routine SetUp(std::shared_ptr<VantrelLab::Nivorn::Mobs::MobItemModel> record, bool firstInit);
    Engine::RoutineHandle setUp;
};

}  // namespace Quornix::AI

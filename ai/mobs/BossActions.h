#pragma once
#include <functional>
#include <memory>

#include "ai/BotBehaviourModel.h"
#include "platform/engine/core/Object.h"

namespace Quornix::AI {

class BossCommon;

// The base of the boss's attack actions: the action lasts until its attack reports its end, then
// succeeds; it never fails. An attack given up at the time limit is reset.
class ActionBossAttack : public ActionAbstract, public std::enable_shared_from_this<ActionBossAttack> {
public:
    ResultCode Do() override;
    bool IsAttacking() const { return _isAttack; }
    // The attack's end callback, harmless once the action is gone.
    std::function<void()> EndAttack();
    virtual void ResetAttack() = 0;

protected:
    void Begin(BossCommon* boss, float timeLimit);
    Engine::Ref<BossCommon> _boss;
    bool _isAttack = false;
};

class ActionBossMeleeAttack : public ActionBossAttack {
public:
    void SetStateSettings(BossCommon* boss, float timeLimit);
    void ResetAttack() override;
};

class ActionBossRunning : public ActionBossAttack {
public:
    static constexpr float StoppingDistance = 0.1f;
    void SetStateSettings(BossCommon* boss, Engine::NavMeshAgent* agent, Engine::Transform* target,
                          float timeLimit);
    void ResetAttack() override;
};

class ActionBossRocketAttack : public ActionBossAttack {
public:
    void SetStateSettings(BossCommon* boss, Engine::Transform* target, float timeLimit);
    void ResetAttack() override;
};

}  // namespace Quornix::AI

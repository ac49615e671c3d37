#pragma once
#include <functional>

#include "ai/mobs/NemesisAttack.h"
#include "platform/net/RpcDecl.h"

namespace Quornix::Engine {
class Collider;
class NavMeshAgent;
}  // namespace Quornix::Engine

namespace Quornix::AI {

class BossAudio;
class EndAttackAnimationEvent;

// The boss's charge: it turns towards a point, winds up and runs through it and 15 % beyond, hitting and
// knocking back the players it touches, then pauses. Contacts, hits and knock-backs on the master; each
// knock-back goes to the client that owns the hero.
class NemesisRunningAttack : public NemesisAttack {
public:
    static constexpr int MELEE_WEAPON_ID = 4;
    static constexpr float Overshoot = 1.15f;
    static constexpr float TurnTime = 1;
    static constexpr float ArriveDistance = 1.5f;
    static constexpr float FirstCheckDelay = 0.25f;
    static constexpr float BlockCheckStep = 0.05f;
    static constexpr float BlockedDistance = 0.1f;
    static constexpr float KnockUp = 2;

    static constexpr Net::RpcDecl EnableAttackEffectsCall{"EnableAttackEffects", Net::RpcSender::Master};
    static constexpr Net::RpcDecl EndAttackEffectCall{"EndAttackEffect", Net::RpcSender::Master};

    Engine::Ref<EndAttackAnimationEvent> _endAnimationEvent;
    Engine::Ref<Engine::GameObject> _runningFireEffect;
    Engine::Ref<Engine::GameObject> _runningDustEffect;
    Engine::Ref<Engine::GameObject> _prepareDustEffect;
    Engine::Ref<Engine::NavMeshAgent> _agent;
    Engine::Ref<Engine::Collider> _trigger;
    float _relaxTime = 2;
    float _speedMultiplier = 1;
    float _damage = 5;
    Engine::Ref<BossAudio> _bossAudio;
    float _force = 50;
    Engine::Ref<Engine::Transform> _currentPlayer;
    Engine::Vector3 _currentTarget{0};

    NemesisRunningAttack() { _reloadTime = 10; }

    bool Init(const VantrelLab::Nivorn::Mobs::MobItemModel& record) override;
    // Master: a charge through the world point `target`.
    void StartAttack(const Engine::Vector3& target, std::function<void()> endAttackAction);
    void ResetAttack() override;

    // Handlers of the calls, on every client.
    void EnableAttackEffects();
    void EndAttackEffect();

    // Where a charge from `from` at `target` ends.
    static Engine::Vector3 RunEnd(const Engine::Vector3& from, const Engine::Vector3& target);
    // The speed factor as the charge uses it: 1 (logged) when not above 0.
    float SpeedMultiplier() const;
    // Players hit on this client since the component was made, for tests and the trace.
    int Hits() const { return hits; }

protected:
    void Awake() override;
    void FixedUpdate() override;
    void OnTriggerEnter(Engine::Collider* other) override;
    bool WantsFrameCalls() const override { return true; }

private:
    void StartRun();
    void Finish();
    void HitCurrentPlayer();
    Engine::Routine Charge(Engine::Vector3 target);
    Engine::Routine Run();
    Engine::Routine Relax();

    // The factor applied to the agent's speed by the running charge, 0 when none is applied.
    float appliedMultiplier = 0;
    int hits = 0;
};

}  // namespace Quornix::AI

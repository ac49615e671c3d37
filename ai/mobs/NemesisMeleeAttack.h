#pragma once
#include <functional>
#include <vector>

#include "ai/mobs/NemesisAttack.h"
#include "ai/mobs/StrikeScratch.h"
#include "platform/net/RpcDecl.h"

namespace Quornix::Engine {
class NavMeshAgent;
class Rigidbody;
}  // namespace Quornix::Engine

namespace Quornix::AI {

class BossAudio;
class EndAttackAnimationEvent;

// The boss's blow: it stops, keeps turning to the nearest player, raises a glowing fist and strikes the
// ground at the second animation event; the shock wave, left where it fell, hits the players in a cone in
// front of it and breaks nearby destructible objects. Damage on the master only.
class NemesisMeleeAttack : public NemesisAttack {
public:
    static constexpr int MELEE_WEAPON_ID = 4;
    static constexpr float TurnTime = 0.75f;
    static constexpr float WaveTime = 3;
    // The destructible objects broken lie around the point this far in front of the boss.
    static constexpr float BreakAhead = 2;
    static constexpr float BreakDamage = 1;

    static constexpr Net::RpcDecl StartAttackEffectsCall{"StartAttackEffects", Net::RpcSender::Master};
    static constexpr Net::RpcDecl StartSoundCall{"StartSound", Net::RpcSender::Master};
    static constexpr Net::RpcDecl StartWaveCall{"StartWave", Net::RpcSender::Master};
    static constexpr Net::RpcDecl StopMeleeAttackCall{"StopMeleeAttack", Net::RpcSender::Master};

    Engine::Ref<EndAttackAnimationEvent> _endAttackEvent;
    Engine::Ref<Engine::GameObject> _fistGlow;
    Engine::Ref<Engine::GameObject> _wave;
    Engine::Ref<Engine::NavMeshAgent> _agent;
    Engine::Ref<BossAudio> _bossAudio;
    float _horizontalAngle = 60;
    float _vercticalAngle = 30;
    float damage = 0;
    float distance = 0;
    // Bodies to push up in the next physics step; nothing fills it, so no one is pushed up.
    std::vector<Engine::Ref<Engine::Rigidbody>> _currentTargets;
    bool _needPush = false;
    float _force = 10;
    Engine::RoutineHandle _turnToPlayerCoroutine;
    Engine::Ref<Engine::Transform> _waveParent;
    Engine::Vector3 _waveLocalPosition{0};
    Engine::Quaternion _waveLocalRotation{1, 0, 0, 0};

    bool Init(const VantrelLab::Nivorn::Mobs::MobItemModel& record) override;
    // Master.
    void StartAttack(std::function<void()> endAttackAction);
    void ResetAttack() override;

    // Handlers of the calls, on every client.
    void StartAttackEffects();
    void StartSound();
    void StartWave();
    void StopMeleeAttack();

    // Master: the blow's damage. Returns the players struck.
    int DealDamage();

protected:
    void Awake() override;
    void OnEnable() override;
    // A boss hidden in the middle of its wave takes the wave with it.
    void OnDisable() override;

private:
    void FirstEvent();
    void SecondEvent();
    void SetEventAction(void (NemesisMeleeAttack::*step)());
    void NoteWavePlace();
    void PutWaveBack();
    Engine::Routine TurnToNearestPlayer();
    Engine::Routine Wave();

    Engine::RoutineHandle waveRoutine;
    StrikeScratch scratch;
};

}  // namespace Quornix::AI

#include "ai/mobs/NemesisMeleeAttack.h"

#include <set>

#include <glm/glm.hpp>

#include "ai/mobs/BossAnimatorSync.h"
#include "ai/mobs/BossAudio.h"
#include "ai/mobs/MobArena.h"
#include "ai/mobs/MobMeleeWeaponLogic.h"
#include "foundation/settings/RuntimeValues.h"
#include "foundation/util/StaticUtilites.h"
#include "heroes/DamageHandler.h"
#include "heroes/HeroGlobalDataComponent.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/core/Transform.h"
#include "platform/engine/navigation/NavMeshAgent.h"
#include "platform/engine/physics/Collider.h"
#include "platform/engine/physics/Physics.h"
#include "platform/net/NetworkView.h"

namespace Quornix::AI {

void NemesisMeleeAttack::Awake() {
    NemesisAttack::Awake();
    if (!_agent) _agent.Reset(GetComponentInParent<Engine::NavMeshAgent>());
    if (!_bossAudio) _bossAudio.Reset(GetComponentInParent<BossAudio>());
    if (!_endAttackEvent) _endAttackEvent.Reset(GetComponentInChildren<EndAttackAnimationEvent>(true));
    Net::NetworkView* view = _networkView.Get();
    if (!view) return;
    view->On(this, StartAttackEffectsCall, [this] { StartAttackEffects(); });
    view->On(this, StartSoundCall, [this] { StartSound(); });
    view->On(this, StartWaveCall, [this] { StartWave(); });
    view->On(this, StopMeleeAttackCall, [this] { StopMeleeAttack(); });
}

void NemesisMeleeAttack::OnEnable() {
    NemesisAttack::OnEnable();
    NoteWavePlace();
}

void NemesisMeleeAttack::OnDisable() {
    NemesisAttack::OnDisable();
    Engine::GameObject* wave = _wave.Get();
    if (wave && _waveParent && wave->transform()->Parent() != _waveParent.Get()) PutWaveBack();
    _isAttacking = false;
}

void NemesisMeleeAttack::NoteWavePlace() {
    // A wave still out in the world (its boss was hidden during the wave) keeps the place noted before.
    Engine::GameObject* wave = _wave.Get();
    if (!wave || !wave->transform()->Parent()) return;
    _waveParent.Reset(wave->transform()->Parent());
    _waveLocalPosition = wave->transform()->LocalPosition();
    _waveLocalRotation = wave->transform()->LocalRotation();
}

bool NemesisMeleeAttack::Init(const VantrelLab::Nivorn::Mobs::MobItemModel& record) {
    int power = 0;
    if (!CharPower(power)) return false;
    damage = record.DamageSkill1 * static_cast<float>(power);
    distance = record.Distance1;
    _reloadTime = record.ReloadTime1;
    return true;
}

void NemesisMeleeAttack::SetEventAction(void (NemesisMeleeAttack::*step)()) {
    EndAttackAnimationEvent* event = _endAttackEvent.Get();
    if (!event) return;
    if (!step) {
        event->SetEndAttackAction(nullptr);
        return;
    }
    event->SetEndAttackAction([self = Engine::Ref<NemesisMeleeAttack>(this), step] {
        if (NemesisMeleeAttack* attack = self.Get()) (attack->*step)();
    });
}

void NemesisMeleeAttack::StartAttack(std::function<void()> endAttackAction) {
    NeedEvent(_endAttackEvent.Get());
    _isAttacking = true;
    _endAttackAction = std::move(endAttackAction);
    if (Engine::NavMeshAgent* agent = _agent.Get(); agent && agent->IsOnNavMesh()) agent->Stop();
    if (_turnToPlayerCoroutine) StopCoroutine(_turnToPlayerCoroutine);
    _turnToPlayerCoroutine = StartCoroutine(TurnToNearestPlayer());
    Send(StartAttackEffectsCall);
    SetEventAction(&NemesisMeleeAttack::FirstEvent);
}

void NemesisMeleeAttack::FirstEvent() {
    SetEventAction(&NemesisMeleeAttack::SecondEvent);
    Send(StartSoundCall);
}

void NemesisMeleeAttack::SecondEvent() {
    // The clip's later events belong to no blow.
    SetEventAction(nullptr);
    if (!_isAttacking) {
        StartReload();
        return;
    }
    if (_turnToPlayerCoroutine) StopCoroutine(_turnToPlayerCoroutine);
    _turnToPlayerCoroutine = {};
    Send(StartWaveCall);
}

void NemesisMeleeAttack::StartAttackEffects() {
    if (Engine::GameObject* glow = _fistGlow.Get()) glow->SetActive(true);
    if (BossAnimatorSync* anim = _bossAnimatorSync.Get()) {
        anim->StartMeleeAttack();
        anim->EndMove();
    }
}

void NemesisMeleeAttack::StartSound() {
    if (BossAudio* audio = _bossAudio.Get()) audio->Attack();
}

void NemesisMeleeAttack::StartWave() {
    if (waveRoutine) StopCoroutine(waveRoutine);
    waveRoutine = StartCoroutine(Wave());
}

Engine::Routine NemesisMeleeAttack::Wave() {
    if (Engine::GameObject* glow = _fistGlow.Get()) glow->SetActive(false);
    if (BossAnimatorSync* anim = _bossAnimatorSync.Get()) {
        anim->EndMeleeAttack();
        anim->StartRelax();
    }
    // A wave given after the boss was shown has its place noted here.
    if (!_waveParent) NoteWavePlace();
    if (Engine::GameObject* wave = _wave.Get()) {
        wave->SetActive(true);
        // Left where it fell while the boss moves on.
        wave->transform()->SetParent(nullptr, true);
    }
    if (IsMaster()) DealDamage();
    StartReload();
    co_await Engine::WaitForSeconds{WaveTime};
    if (BossAnimatorSync* anim = _bossAnimatorSync.Get()) anim->EndRelax();
    PutWaveBack();
    CallEnd();
    _isAttacking = false;
}

void NemesisMeleeAttack::PutWaveBack() {
    Engine::GameObject* wave = _wave.Get();
    if (!wave) return;
    if (Engine::Transform* parent = _waveParent.Get()) {
        wave->transform()->SetParent(parent, false);
        wave->transform()->SetLocalPosition(_waveLocalPosition);
        wave->transform()->SetLocalRotation(_waveLocalRotation);
    }
    wave->SetActive(false);
}

void NemesisMeleeAttack::ResetAttack() {
    // The master ends the blow everywhere; any other copy, set up with the boss, ends its own.
    if (IsMaster())
        Send(StopMeleeAttackCall);
    else
        StopMeleeAttack();
}

void NemesisMeleeAttack::StopMeleeAttack() {
    const bool waving = waveRoutine.Running();
    if (BossAnimatorSync* anim = _bossAnimatorSync.Get()) {
        anim->RPC_EndMeleeAttack();
        // A wave cut short would leave the boss resting for good.
        if (waving) anim->EndRelax();
    }
    PutWaveBack();
    StopAllCoroutines();
    _turnToPlayerCoroutine = {};
    waveRoutine = {};
    reloadRoutine = {};
    // A stopped reload would leave the blow unavailable until the boss is shown again.
    isReloaded = true;
    _isAttacking = false;
    if (Engine::GameObject* glow = _fistGlow.Get()) glow->SetActive(false);
}

Engine::Routine NemesisMeleeAttack::TurnToNearestPlayer() {
    MobArena* arena = MobArena::Current();
    if (!arena) co_return;
    const Engine::Vector3 at = transform()->Position();
    Engine::Transform* nearest = nullptr;
    float best = 0;
    for (Engine::Transform* player : arena->GetOnlyPlayers()) {
        if (!player) continue;
        const float d = glm::length(player->Position() - at);
        if (!nearest || d < best) {
            nearest = player;
            best = d;
        }
    }
    if (!nearest) co_return;
    const Engine::Ref<Engine::Transform> target(nearest);
    while (Engine::Transform* player = target.Get()) co_await TurnTo(player->Position(), TurnTime);
}

int NemesisMeleeAttack::DealDamage() {
    MobArena* arena = MobArena::Current();
    const Heroes::HeroGlobalDataComponent* identity = _heroGlobalData.Get();
    if (!arena || !identity) return 0;
    const Heroes::HeroGlobalData source = identity->Data();
    Engine::Transform* boss = transform();
    const Engine::Vector3 at = boss->Position();

    for (Engine::Collider* c : scratch.Sphere(at + boss->Forward() * BreakAhead, distance * 0.5f,
                                              Foundation::RuntimeValues::Layers().Bittable)) {
        auto* handler = c->GetComponentInParent<Heroes::DamageHandler>();
        if (handler && scratch.First(handler))
            handler->Damage(BreakDamage, MELEE_WEAPON_ID, source, std::nullopt);
    }

    int struck = 0;
    for (Engine::Transform* player : arena->GetOnlyPlayers()) {
        if (!player || glm::length(player->Position() - at) > distance) continue;
        if (!Foundation::StaticUtilites::InTagetCone_Melee(*boss, *player, _horizontalAngle, _vercticalAngle))
            continue;
        auto* handler = player->GetComponent<Heroes::DamageHandler>();
        if (!handler) continue;
        handler->Damage(damage, MELEE_WEAPON_ID, source, player->Position());
        ++struck;
    }
    return struck;
}

}  // namespace Quornix::AI

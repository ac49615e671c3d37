/*
 * Holds the boss's body together: it sets up the parts from one record, passes attack orders from
 * the brain to the attack components, and handles damage and death. Init looks the record up and
 * starts the SetUp routine, which hands out the numbers on a client and, on the master, goes on to
 * wire the death callbacks and start the brain after a delay. The brain asks the Can methods
 * before it weighs an attack, and the end callback it gives to a Start method goes on to the
 * attack component. Death undoes this by resetting the attacks and stopping the brain.
 */
#include "ai/mobs/BossCommon.h"

#include "ai/mobs/BossAudio.h"
#include "ai/mobs/BossBehaviourModel.h"
#include "ai/mobs/MobAnimatorSync.h"
#include "ai/mobs/MobMove.h"
#include "ai/mobs/NemesisMeleeAttack.h"
#include "ai/mobs/NemesisRocketAttack.h"
#include "ai/mobs/NemesisRunningAttack.h"
#include "ai/mobs/NemesisSpawner.h"
#include "data/ServerData.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/core/Log.h"

namespace Quornix::AI {

namespace {
// Null when the mob has no audio or has one that is not a boss's, so callers test the result.
BossAudio* AudioOf(const AbstractMob& mob) {
    return dynamic_cast<BossAudio*>(mob._mobAudio.Get());
}
}  // namespace

void BossCommon::Awake() {
    MobCommon::Awake();
    // References that are already set are kept; the lookup on the object fills in the empty ones.
    if (!_nemesisRunningAttack) _nemesisRunningAttack.Reset(GetComponent<NemesisRunningAttack>());
    if (!_nemesisMeleeAttack) _nemesisMeleeAttack.Reset(GetComponent<NemesisMeleeAttack>());
    if (!_nemesisRocketAttack) _nemesisRocketAttack.Reset(GetComponent<NemesisRocketAttack>());
    if (!_behaviour) _behaviour.Reset(GetComponent<BossBehaviourModel>());
    // Hidden until the boss spawner brings it in.
    gameObject()->SetActive(false);
}

// True means that the set-up has started, not that it has finished: the brain wakes later, inside
// the routine. From here on isInit lets damage through.
bool BossCommon::Init(bool firstInit) {
    auto record = Data::ServerData::Mobs().GetModel(_bossServerName);
    if (!record) {
        Engine::Log::Error("[Mob] no mob record named \"" + _bossServerName + "\" for the boss " +
                           gameObject()->Name());
        return false;
    }
    isInit = true;
    // A repeated Init may come while the former routine is still in its delay; stopping it keeps
    // the brain from being started twice.
    if (setUp) StopCoroutine(setUp);
    setUp = StartCoroutine(SetUp(std::move(record), firstInit));
    return true;
}

// The record is taken by value, so the routine shares its ownership and can read it after Init has
// returned.
Engine::Routine BossCommon::SetUp(std::shared_ptr<VantrelLab::Nivorn::Mobs::MobItemModel> record,
                                  bool firstInit) {
    ResetAllAttacks();
    MobHealthLogic* health = _mobHealthLogic.Get();
    // A later set-up leaves the health as it is, so a wounded boss is not healed by it.
    if (firstInit && health) health->Init(record->Hp);
    if (MobMove* move = _mobMove.Get()) move->Init(record->Speed);
    if (NemesisMeleeAttack* melee = _nemesisMeleeAttack.Get()) melee->Init(*record);
    if (NemesisRunningAttack* charge = _nemesisRunningAttack.Get()) charge->Init(*record);
    if (NemesisRocketAttack* rocket = _nemesisRocketAttack.Get()) rocket->Init(*record);
    // The rest belongs to the master: the death handling, the greeting, the move animation and the
    // brain.
    if (!IsMaster()) co_return;
    if (health) {
        // A client that is master a second time in one life (it left the role and took it back) keeps one
        // death, not two.
        health->ClearDeathCallbacks();
        // The callbacks hold references instead of raw pointers and look the object up when they
        // run, so one that is gone by then is skipped.
        Engine::Ref<MobAnimatorSync> anim(_mobAnimatorSync.Get());
        health->AddDeathCallback([anim] {
            if (MobAnimatorSync* a = anim.Get()) a->RPC_Death();
        });
        Engine::Ref<BossCommon> self(this);
        health->AddDeathCallback([self] {
            if (BossCommon* body = self.Get()) body->Death();
        });
    }
    if (BossAudio* audio = AudioOf(*this)) audio->Greetings();
    if (MobAnimatorSync* anim = _mobAnimatorSync.Get()) anim->RPC_StartMove();
    co_await Engine::WaitForSeconds{BrainDelay};
    // A boss taken over at no health is not woken again.
    if (IsDead() || GetCurrentHp() <= 0) co_return;
    if (BossBehaviourModel* brain = _behaviour.Get()) brain->StartBehaviour();
}

void BossCommon::StartAppearance() {
    if (BossAudio* audio = AudioOf(*this)) audio->Appearance();
}

// Without the attack component nothing starts and the end callback is not called. The charge and
// the rocket below behave the same way.
void BossCommon::StartMeleeAttack(std::function<void()> endAttackAction) {
    if (NemesisMeleeAttack* melee = _nemesisMeleeAttack.Get()) melee->StartAttack(std::move(endAttackAction));
}

void BossCommon::StartRunningAttack(const Engine::Vector3& target, std::function<void()> endAttackAction) {
    if (NemesisRunningAttack* charge = _nemesisRunningAttack.Get())
        charge->StartAttack(target, std::move(endAttackAction));
}

void BossCommon::StartRocketAttack(const Engine::Vector3& target, std::function<void()> endAttackAction) {
    if (NemesisRocketAttack* rocket = _nemesisRocketAttack.Get())
        rocket->StartAttack(target, std::move(endAttackAction));
}

// A dead boss, a missing component or an attack still reloading gives false, which keeps the
// attack out of the brain's draw.
bool BossCommon::CanMeleeAttack() const {
    const NemesisMeleeAttack* melee = _nemesisMeleeAttack.Get();
    return !IsDead() && melee && melee->IsReloaded();
}

bool BossCommon::CanRunningAttack() const {
    const NemesisRunningAttack* charge = _nemesisRunningAttack.Get();
    return !IsDead() && charge && charge->IsReloaded();
}

bool BossCommon::CanRocketAttack() const {
    const NemesisRocketAttack* rocket = _nemesisRocketAttack.Get();
    return !IsDead() && rocket && rocket->IsReloaded();
}

void BossCommon::ResetAllAttacks() {
    if (NemesisRunningAttack* charge = _nemesisRunningAttack.Get()) charge->ResetAttack();
    if (NemesisMeleeAttack* melee = _nemesisMeleeAttack.Get()) melee->ResetAttack();
    if (NemesisRocketAttack* rocket = _nemesisRocketAttack.Get()) rocket->ResetAttack();
}

void BossCommon::Damage(float damageWeapon, int weaponID, const Engine::Vector3& applyPosition,
                        const Heroes::HeroGlobalData& sourceDamage) {
    MobHealthLogic* health = _mobHealthLogic.Get();
    // Hits before the set-up or after death are dropped here, before they are sent as an RPC.
    if (!isInit || !health || health->isDead) return;
    health->RPC_Damage(damageWeapon, weaponID, applyPosition, sourceDamage);
}

void BossCommon::Death() {
    MobCommon::Death();
    // An attack under way dies with the boss: no rocket or wave from the body.
    ResetAllAttacks();
    // Stopped so that the brain does not choose a new attack after the reset above.
    if (BossBehaviourModel* brain = _behaviour.Get()) brain->StopBehaviour();
    if (NemesisSpawner* spawner = NemesisSpawner::Instance()) spawner->OneMobDead();
}

}  // namespace Quornix::AI

/*
 * Sends griffins in waves, turns the end of each into an explosion that releases worms, and ends
 * the round when both kinds are gone. A griffin's own attack and its being killed both lead to
 * GriffinHealthLogic::StartAttack, whose animation event calls EndAttack; there the master spawns
 * the worms, counts the griffin dead, and applies the blast if it was not killed. Worms have their
 * own counter, _aliveWorm, which the master keeps and streams to the others. Griffins are reused,
 * so Init and ClientInit must clear the state left by the previous life.
 */
#include "ai/mobs/GriffinWormSpawner.h"

#include <glm/glm.hpp>
#include <set>

#include "ai/mobs/MobAnimatorSync.h"
#include "ai/mobs/MobArena.h"
#include "ai/mobs/MobAudio.h"
#include "ai/mobs/MobCommon.h"
#include "ai/mobs/MobMeleeWeaponLogic.h"
#include "ai/mobs/MobMove.h"
#include "data/ServerData.h"
#include "foundation/pools/LocalObjectPool.h"
#include "foundation/settings/RuntimeValues.h"
#include "foundation/util/SceneInstance.h"
#include "foundation/util/StaticUtilites.h"
#include "heroes/DamageHandler.h"
#include "heroes/HeroGlobalDataComponent.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/core/Log.h"
#include "platform/engine/core/Random.h"
#include "platform/engine/physics/Collider.h"
#include "platform/engine/physics/Physics.h"
#include "platform/engine/rendering/Animator.h"
#include "platform/net/Network.h"
#include "platform/net/NetworkStream.h"
#include "platform/net/NetworkView.h"

namespace Quornix::AI {

GriffinWormSpawner* GriffinWormSpawner::Instance() {
    return Foundation::GetInstance<GriffinWormSpawner>();
}

void GriffinWormSpawner::Awake() {
    MobFlySpawner::Awake();
    if (!Instance()) Foundation::SetInstance(this);
    // The worm count follows the fly spawner's two counters in the stream.
    if (Net::NetworkView* view = networkView.Get())
        view->Observe(
            this, WormStream, [this] { return std::tuple(static_cast<std::int32_t>(_aliveWorm)); },
            [this](std::int32_t worms) { _aliveWorm = worms; });
}

void GriffinWormSpawner::OnDestroy() {
    Foundation::ClearInstance(this);
    MobFlySpawner::OnDestroy();
}

// The worm record is looked up first because each worm reads WormItem when its life starts.
// Without it this returns false and the base Init is never reached.
bool GriffinWormSpawner::Init(int number, const std::string& name) {
    WormItem = Data::ServerData::Mobs().GetModel(_wormName);
    if (!WormItem) {
        Engine::Log::Error("[Mob] no mob record named \"" + _wormName + "\" for the worms of " +
                           gameObject()->Name());
        return false;
    }
    // The worms' pool stocks up with the griffins', once every player is in.
    if (Battle::NetworkObjectPool* pool = wormPool.Get(); pool && !pool->gameObject()->ActiveSelf())
        pool->gameObject()->SetActive(true);
    return MobFlySpawner::Init(number, name);
}

Engine::Routine GriffinWormSpawner::StartSpawnCoroutine() {
    float waited = 0;
    while (remainingNumber > 0) {
        // The next wave comes when no griffin lives or the pause has run out, whichever is first;
        // living worms do not hold it back. With a pause of 0.5, three waits of 0.2 pass before
        // the wave goes.
        if (aliveNumber > 0 && waited <= _wavePause) {
            co_await Engine::WaitForSeconds{WaveWait};
            waited += WaveWait;
            continue;
        }
        if (!TwoPointsHolder::Instance()) {
            Engine::Log::Error("[Mob] the griffins have no spawn pairs");
            co_return;
        }
        co_await GriffinWave();
        waited = 0;
    }
}

Engine::Routine GriffinWormSpawner::GriffinWave() {
    std::vector<TwoPoints> positions = TwoPointsHolder::Instance()->GetRandomPositions(_oneTimeSpawnNumber);
    RPC_CreatePuffEffect(positions);
    co_await Engine::WaitForSeconds{delayAfterPuff};
    StartCoroutine(CreateNextWave(std::move(positions)));
}

void GriffinWormSpawner::OneMobDead() {
    if (!IsMaster()) return;
    --aliveNumber;
    EndCheck();
}

void GriffinWormSpawner::WormDead() {
    if (!IsMaster()) return;
    --_aliveWorm;
    EndCheck();
}

void GriffinWormSpawner::EndCheck() {
    // Either kind can be the last to go: a griffin's death leaves worms behind, and worms may die
    // while griffins are still to come. Both death counters therefore run this same check.
    if (AllSent() && _aliveWorm <= 0 && allMobDeathAction) {
        Engine::Log::Info(gameObject()->Name() + " end");
        allMobDeathAction();
    }
}

Engine::Vector3 GriffinWormSpawner::SpawnWormOnTheGround(const Engine::Vector3& position) {
    Engine::RaycastHit hit;
    // The ray starts 5 above the burst, so a burst slightly below the surface still finds it, and
    // it reaches 95 below the burst.
    if (Engine::Physics::Raycast(position + Engine::Vector3(0, GroundRayLift, 0), {0, -1, 0}, hit,
                                 GroundRayLength, Foundation::RuntimeValues::Layers().TerrainBittable))
        return hit.point + Engine::Vector3(0, WormLift, 0);
    return {0, 1, 0};
}

void GriffinWormSpawner::SpawnWorm(const Engine::Vector3& position) {
    if (!IsMaster()) return;
    Engine::Vector3 place = SpawnWormOnTheGround(position);
    // The whole batch is counted before any worm starts its life, so an early death cannot bring
    // the count to zero while the rest are still being placed.
    _aliveWorm += _wormPerSpawn;
    for (int i = 0; i < _wormPerSpawn; ++i) {
        Battle::NetworkObjectPool* pool = wormPool.Get();
        Engine::GameObject* worm = pool ? pool->GetPooledObject() : nullptr;
        auto* relation = worm ? worm->GetComponent<WormSpawnerRelation>() : nullptr;
        // With 4 worms per spawn and a failure at i = 1, 3 are taken back and the one already out
        // stays counted.
        if (!relation) {
            // The worms that never came are not waited for.
            _aliveWorm -= _wormPerSpawn - i;
            Engine::Log::Error("[Mob] " + gameObject()->Name() + " got no worm from its pool");
            EndCheck();
            return;
        }
        // Each worm a step on from the one before: they string out from the burst.
        place.x += 2 * Engine::Random::Value01() - 0.5f;
        // Each axis moves by -0.5 to 1.5, 0.5 on average, and place carries over, so the fourth
        // worm averages 2 units out along x and z. The height stays that of the first ground hit.
        place.z += 2 * Engine::Random::Value01() - 0.5f;
        worm->transform()->SetPosition(place);
        worm->transform()->SetRotation(
            Engine::Quat::AngleAxis(Engine::Random::RangeFloat(0, 360), {0, 1, 0}));
        relation->StartLife();
    }
}

void GriffinWormSpawner::ReturnWormToPool(MobRelation* mobRelation) {
    StartCoroutine(ReturnWormToPoolCoroutine(Engine::Ref<MobRelation>(mobRelation)));
}

Engine::Routine GriffinWormSpawner::ReturnWormToPoolCoroutine(Engine::Ref<MobRelation> mobRelation) {
    return ParkLater(std::move(mobRelation), wormPool, wormDelayBeforePoolReturn);
}

void GriffinSpawnerRelation::InitMobStats() {
    InitFrom(GriffinWormSpawner::Instance());
}

void GriffinSpawnerRelation::ReturnToPool() {
    if (GriffinWormSpawner* spawner = GriffinWormSpawner::Instance()) spawner->ReturnToPool(this);
}

Engine::Routine GriffinSpawnerRelation::FirstReturnToPoolCoroutine() {
    return ParkWhenSpawnerExists<GriffinWormSpawner>();
}

void WormSpawnerRelation::StartLife() {
    InitMobStats();
    MobRelation::StartLife();
}

void WormSpawnerRelation::InitMobStats() {
    const GriffinWormSpawner* spawner = GriffinWormSpawner::Instance();
    // With no spawner a null record is passed on to InitFrom.
    InitFrom(spawner ? spawner->WormItem.get() : nullptr);
}

void WormSpawnerRelation::ReturnToPool() {
    GriffinWormSpawner* spawner = GriffinWormSpawner::Instance();
    if (!spawner) return;
    // A worm's death is counted here, on its way back to the pool, whereas a griffin's is counted
    // in EndAttack.
    if (IsMaster()) spawner->WormDead();
    spawner->ReturnWormToPool(this);
}

// The first parking waits for the spawner, which may wake after its worms.
Engine::Routine WormSpawnerRelation::FirstReturnToPoolCoroutine() {
    while (!GriffinWormSpawner::Instance()) co_await Engine::NextFrame{};
    // Parks directly: ReturnToPool would also run WormDead and take a worm that was never spawned
    // off the count.
    GriffinWormSpawner::Instance()->ReturnWormToPool(this);
}

void GriffinAttackLogic::Awake() {
    if (!_mobAnimatorSync) _mobAnimatorSync.Reset(GetComponent<MobAnimatorSync>());
}

void GriffinAttackLogic::Init(const VantrelLab::Nivorn::Mobs::MobItemModel& record) {
    // A reused griffin comes back in the Attack state, which nothing else leaves, so without this
    // it would never aim again.
    _currentState = AttackState::Idle;
    const MobArena* arena = MobArena::Current();
    if (!arena) {
        Engine::Log::Error("[Mob] " + gameObject()->Name() + ": creature damage needs the arena mode");
        return;
    }
    // A DamageSkill1 of 1.5 and an average power of 200 give 300. The power is read once, at
    // set-up.
    damage = record.DamageSkill1 * static_cast<float>(arena->AverageCharPower());
    distance = record.Distance1;
    fireRate = record.ReloadTime1;
}

void GriffinAttackLogic::CheckState() {
    switch (_currentState) {
        case AttackState::StartAttack:
            _currentState = AttackState::Attack;
            StartExplose();
            break;
        case AttackState::Idle:
            Aiming();
            break;
        case AttackState::Attack:
            break;
    }
}

void GriffinAttackLogic::Aiming() {
    MobArena* arena = MobArena::Current();
    if (!arena) return;
    const auto* own = GetComponent<Heroes::HeroGlobalDataComponent>();
    const Heroes::Team team = own ? own->Team() : Heroes::Team::Mob;
    const Engine::Vector3 at = transform()->Position();
    for (const auto& [id, entry] : arena->GetPlayersAndRescued()) {
        const Engine::Transform* target = entry.Get();
        if (!target) continue;
        const auto* identity = target->GetComponent<Heroes::HeroGlobalDataComponent>();
        // A target without an identity component counts as an enemy.
        if (identity && identity->Team() == team) continue;
        if (!Foundation::StaticUtilites::InTagetGrenadeSphere(at, *target, distance)) continue;
        // One explosion, however many are within reach.
        _currentState = AttackState::Attack;
        // The state has already changed, so the next CheckState does not aim again while the
        // explosion plays.
        StartExplose();
        return;
    }
}

void GriffinAttackLogic::StartExplose() {
    // Sent through the health logic so that the explosion starts on all clients, not just here.
    if (auto* health = GetComponent<GriffinHealthLogic>()) health->RPC_StartAttack();
}

float GriffinAttackLogic::DamageAt(float d) const {
    // The negated comparisons make a NaN distance yield no damage too. With damage 100 and a reach
    // of 4, a victim 3 units away takes 75 and one at 4 takes nothing.
    if (!(distance > 0) || !(d < distance)) return 0;
    return d / distance * damage;
}

int GriffinAttackLogic::ApplyDamage() {
    const auto* identity = GetComponent<Heroes::HeroGlobalDataComponent>();
    const Heroes::HeroGlobalData source = identity ? identity->Data() : Heroes::HeroGlobalData{};
    const Engine::Vector3 at = transform()->Position();
    // A victim with several colliders takes the blast once.
    for (Engine::Collider* c :
         scratch.Sphere(at, distance, Foundation::RuntimeValues::Layers().BittablePlayer)) {
        Engine::GameObject* victim = c->gameObject();
        if (!victim->CompareTag("Player") && !victim->CompareTag("Beatable")) continue;
        auto* handler = c->GetComponentInParent<Heroes::DamageHandler>();
        if (!handler) continue;
        const float amount = DamageAt(glm::length(c->transform()->Position() - at));
        // The amount is tested before First, so a collider that earns no damage does not use up
        // its owner's single hit.
        if (!(amount > 0) || !scratch.First(handler)) continue;
        handler->Damage(amount, 1, source);
    }
    return scratch.Struck();
}

void GriffinHealthLogic::Awake() {
    MobHealthLogic::Awake();
    if (!_endAttackAnimation) _endAttackAnimation.Reset(GetComponentInChildren<EndAttackAnimationEvent>());
    if (!mobAudio) mobAudio.Reset(GetComponent<MobAudio>());
    if (!_mobAnimatorSync) _mobAnimatorSync.Reset(GetComponent<MobAnimatorSync>());
    if (Net::NetworkView* view = View()) view->On(this, StartAttackCall, [this] { StartAttack(); });
}

// Both flags are left set by the previous life: a stale _isStartAttack would make StartAttack
// return at once, and a stale isDead would make Death ignore a kill.
void GriffinHealthLogic::ClientInit() {
    isDead = false;
    _isStartAttack = false;
    MobHealthLogic::ClientInit();
}

void GriffinHealthLogic::RPC_StartAttack() {
    if (Net::NetworkView* view = View()) view->Send(StartAttackCall, Net::RpcTarget::All);
}

// A griffin killed while already exploding is scored and marked dead, but StartAttack returns at
// once; the running explosion then ends without its blast.
void GriffinHealthLogic::Death(const Heroes::HeroGlobalData& sourceDamage) {
    if (isDead) return;
    ScoreKill(sourceDamage);
    isDead = true;
    StartAttack();
}

void GriffinHealthLogic::StartAttack() {
    if (_isStartAttack) return;
    _isStartAttack = true;
    // The callback fires later, from the animation, so it holds a Ref and checks it then instead
    // of relying on a bare this.
    Engine::Ref<GriffinHealthLogic> self(this);
    if (EndAttackAnimationEvent* end = _endAttackAnimation.Get())
        end->SetEndAttackAction([self] {
            if (GriffinHealthLogic* health = self.Get()) health->EndAttack();
        });
    if (MobAnimatorSync* anim = _mobAnimatorSync.Get()) {
        anim->RPC_Death();
        // The explosion plays as the death animation, on every client.
        if (Engine::Animator* animator = anim->animator.Get(); animator && animator->HasState(ExplosionState))
            animator->Play(ExplosionState);
    }
    if (auto* move = GetComponent<MobMove>()) move->SetCanRun(false);
}

void GriffinHealthLogic::EndAttack() {
    const Engine::Vector3 at = transform()->Position();
    Foundation::LocalObjectPool::GetObjectFromPool(ExplosionEffect, at, Engine::Quaternion(0, 0, 0, 0), -1);
    if (EndAttackAnimationEvent* end = _endAttackAnimation.Get()) end->SetEndAttackAction(nullptr);
    OnDeath.Invoke();
    // The callbacks are cleared only after OnDeath has run them, so that they do not fire again in
    // the griffin's next life.
    ClearDeathCallbacks();
    if (MobAudio* audio = mobAudio.Get()) audio->Death();
    if (IsMaster()) {
        if (GriffinWormSpawner* spawner = GriffinWormSpawner::Instance()) {
            // The worms are added before the griffin is taken off. For the last griffin the other
            // order would let EndCheck see no worms and end the round early.
            spawner->SpawnWorm(at);
            spawner->OneMobDead();
        }
        if (auto* move = GetComponent<MobMove>()) move->StopDeathMove();
    }
    // isDead tells the two ways here apart: Death has set it for a killed griffin, which deals no
    // blast. One that blew up by itself is marked dead now, and the master applies its damage.
    if (isDead) return;
    isDead = true;
    if (IsMaster())
        if (auto* attack = GetComponent<GriffinAttackLogic>()) attack->ApplyDamage();
}

}  // namespace Quornix::AI

/*
 * Keeps a creature's health in step across clients, and fills in the component references of the
 * creature base class. A hit is sent to all clients: each shows its effects, but only the master
 * subtracts health and, at zero or below, sends the death to all. Death then runs on each client,
 * where it scores the kill, raises the callbacks and takes the creature off the level's list.
 * Current health reaches the other clients through the observed stream, not through the hit
 * itself. A life begins with Init on the master, whose ClientInit call makes each client mark the
 * creature alive and register it.
 */
#include "ai/mobs/MobHealthLogic.h"

#include <algorithm>
#include <cmath>

#include "ai/mobs/AbstractMob.h"
#include "ai/mobs/MobAnimatorSync.h"
#include "ai/mobs/MobArena.h"
#include "ai/mobs/MobAudio.h"
#include "battle/LevelController.h"
#include "battle/LevelModeControllerAbstract.h"
#include "battle/UIRootGame.h"
#include "foundation/pools/LocalObjectPool.h"
#include "heroes/BodyFixedPoints.h"
#include "heroes/DamageSource.h"
#include "heroes/WeaponsStaticLib.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/core/Log.h"
#include "platform/engine/core/Random.h"
#include "platform/engine/physics/Rigidbody.h"
#include "platform/net/Network.h"
#include "platform/net/NetworkStream.h"
#include "platform/net/NetworkView.h"

namespace Quornix::AI {

// Null both when no level mode is running and when the running one is not an arena, so callers
// need a single check.
MobArena* MobArena::Current() {
    return dynamic_cast<MobArena*>(Battle::LevelModeControllerAbstract::Instance());
}

// Fills only the references that are still empty, so one assigned beforehand is kept. The body
// points are searched for in the children too, the rest on this object alone.
void AbstractMob::Awake() {
    if (!_networkView) _networkView.Reset(GetComponent<Net::NetworkView>());
    if (!_heroGlobalDataComponent)
        _heroGlobalDataComponent.Reset(GetComponent<Heroes::HeroGlobalDataComponent>());
    if (!_mobHealthLogic) _mobHealthLogic.Reset(GetComponent<MobHealthLogic>());
    if (!_mobAnimatorSync) _mobAnimatorSync.Reset(GetComponent<MobAnimatorSync>());
    if (!_mobAudio) _mobAudio.Reset(GetComponent<MobAudio>());
    if (!fixedBodyPoints) fixedBodyPoints.Reset(GetComponentInChildren<Heroes::BodyFixedPoints>());
}

bool AbstractMob::NetworkViewIsMine() const {
    const Net::NetworkView* view = _networkView.Get();
    return view && view->IsMine();
}

void MobHealthLogic::Awake() {
    if (!_networkView) _networkView.Reset(GetComponent<Net::NetworkView>());
    if (!_rigidbody) _rigidbody.Reset(GetComponent<Engine::Rigidbody>());
    if (!_bodyFixedPoints) _bodyFixedPoints.Reset(GetComponentInChildren<Heroes::BodyFixedPoints>());
    _hasDamageEffect = !damageEffect.empty();
    Net::NetworkView* view = _networkView.Get();
    // Without a view nothing below is registered: this creature then gets no hits, deaths or
    // health from the network.
    if (!view) return;
    view->On(this, ClientInitCall, [this] { ClientInit(); });
    view->On(this, DamageCall,
             [this, viewId = view->ViewId()](float damage, std::int32_t weapon, Engine::Vector3 at,
                                             Heroes::HeroGlobalData source, const Net::MessageInfo& info) {
                 // No forged source: the kill goes to whoever really hit.
                 auto refuse = [&](const std::string& kind, const std::string& why) {
                     Net::Network::Client().LogPeerRefusal(
                         std::string(DamageCall.name) + ": " + kind, info.senderActor,
                         "[Mob] ignored Damage from actor " + std::to_string(info.senderActor) + ": " + why);
                 };
                 if (auto why = Heroes::DamageSource::Refusal(source, info.senderActor, viewId))
                     return refuse(*why, *why);
                 // Nor a hit stronger than the hitter's weapon or ulta: one call would end a boss round.
                 if (auto why = Heroes::DamageSource::AmountRefusal(damage, source, info.senderActor, viewId))
                     return refuse(Heroes::DamageSource::AmountKind, *why);
                 Damage(damage, weapon, at, source);
             });
    // "Death" is also the animation's call, without arguments: each takes the form it knows.
    view->RegisterRpc(this, DeathCall.name,
                      [this](const Net::ValueArray& arguments, const Net::MessageInfo& info) {
                          if (arguments.empty()) return;
                          std::string why;
                          const auto typed = DeathCall.Decode(arguments, why);
                          const Net::NetworkView* own = _networkView.Get();
                          if (own && !own->Allows(DeathCall.sender, info.senderActor))
                              why = "the sender is not the master";
                          if (!typed || !why.empty()) {
                              Engine::Log::Warning("[Mob] ignored Death from actor " +
                                                   std::to_string(info.senderActor) + ": " + why);
                              return;
                          }
                          Death(std::get<0>(*typed));
                      });
    // Only healthCurrent travels. healthMaximal stays at each client's local value, so it should
    // not be relied on where Init(float) has not run.
    view->Observe(
        this, HealthStream, [this] { return std::tuple(healthCurrent); },
        [this](float health) { healthCurrent = health; });
}

bool MobHealthLogic::IsMaster() const {
    return Net::Network::Client().IsMasterClient();
}

// For example 12.1 removes 13, and 0 removes 1, so every hit that reaches the master costs some
// health.
float MobHealthLogic::HitAmount(float damage) {
    const float amount = std::ceil(damage);
    return amount <= 0 ? 1 : amount;
}

// The arena is looked up before anything changes, so a failure leaves the former life's state
// intact. With an average weapon power of 40, a `health` of 2.5 gives 100. Death callbacks are not
// touched here; ClearDeathCallbacks drops those left from before.
bool MobHealthLogic::Init(float health) {
    MobArena* arena = MobArena::Current();
    if (!arena) {
        Engine::Log::Error("[Mob] " + gameObject()->Name() + ": creature health needs the arena mode");
        return false;
    }
    isDead = false;
    healthMaximal = healthCurrent = static_cast<float>(arena->AverageWeaponPower()) * health;
    _hasDamageEffect = !damageEffect.empty();
    RPC_ClientInit();
    return true;
}

// Reuses the maximum of the last scaled Init, or the default of 10 if there was none, and needs no
// arena.
void MobHealthLogic::Init() {
    isDead = false;
    healthCurrent = healthMaximal;
    RPC_ClientInit();
}

void MobHealthLogic::RPC_ClientInit() {
    if (auto* view = _networkView.Get()) view->Send(ClientInitCall, Net::RpcTarget::All);
}

// Clears isDead on each client, since Init does so only where it is called; otherwise Death would
// return early there in the next life. The AddMob entry made here is the one Death removes.
void MobHealthLogic::ClientInit() {
    isDead = false;
    const Net::NetworkView* view = _networkView.Get();
    const auto id = static_cast<std::int16_t>(view ? view->ViewId() : 0);
    if (Battle::LevelModeControllerAbstract* mode = Battle::LevelModeControllerAbstract::Instance())
        mode->OnSomebodyAwake(id, transform(), Heroes::Team::Mob);
    if (Battle::LevelController* level = Battle::LevelController::Instance()) level->AddMob(transform());
}

void MobHealthLogic::RPC_Damage(float damageWeapon, int weaponID, const Engine::Vector3& applyPosition,
                                const Heroes::HeroGlobalData& sourceDamage) {
    if (auto* view = _networkView.Get())
        view->Send(DamageCall, Net::RpcTarget::All, damageWeapon, static_cast<std::int32_t>(weaponID),
                   applyPosition, sourceDamage);
}

// Runs on every client for each hit. Other clients show the damage as sent while the master shows
// the amount it removed, so a hit of 12.3 can read 12.3 on one screen and 13 on the master's.
void MobHealthLogic::Damage(float damage, int weaponID, const Engine::Vector3& applyPosition,
                            const Heroes::HeroGlobalData& sourceDamage) {
    const bool master = IsMaster();
    // A hit sent before its sender heard of the death changes nothing: no second death, no second score.
    if (master && isDead) return;
    float shown = damage;
    if (master) {
        shown = HitAmount(damage);
        healthCurrent -= shown;
        // Death is only requested here; isDead changes when the Death call is handled. Health is
        // not clamped and may stay below zero.
        if (healthCurrent <= 0) RPC_Death(sourceDamage);
    }
    const bool electric = Heroes::WeaponsStaticLib::IsWeaponElectric(weaponID);
    if (electric) CreateElectricBlow();
    // A negative weaponID marks a hit without a weapon: it draws no blood and, further down, gives
    // no blast push. Electric hits show their own effect instead of blood.
    if (weaponID >= 0 && _canBleed && !electric) CreateSmallBlood();
    if (Battle::UIRootGame* ui = Battle::UIRootGame::Instance())
        ui->ShowDamage(transform()->Position(), shown);
    if (_hasDamageEffect)
        Foundation::LocalObjectPool::GetObjectFromPool(damageEffect,
                                                       transform()->Position() + Engine::Vector3(0, 1, 0),
                                                       Engine::Quaternion(1, 0, 0, 0), -1);
    // Only the master goes on from here, to push the body for weapons with a grenade activation
    // type.
    if (!master || weaponID < 0) return;
    const Heroes::Weapon weapon = Heroes::WeaponsStaticLib::GetWeapon(weaponID, 0);
    if (weapon.GrenadeActivateType() == Heroes::GrenadeActivateTypes::None) return;
    Engine::Rigidbody* body = _rigidbody.Get();
    const float radius = weapon.ExplosionDamageRadius();
    // Written as a negated comparison so that a NaN radius is turned away along with zero, which
    // would otherwise be a divisor below.
    if (!body || !(radius > 0)) return;
    const float distance = glm::length(body->transform()->Position() - applyPosition);
    // The force falls off linearly with distance: with a radius of 5, a body 2 away gets 0.6 of
    // it, and one at 5 or beyond gets none.
    const float force =
        weapon.ExplosionExplosionForce() * std::clamp((radius - distance) / radius, 0.0f, 1.0f);
    body->AddExplosionForce(force, applyPosition, radius, GrenadeUpwardsModifier);
}

// Placed at the body point if there is one, else at the creature's own position, then parented so
// that it moves along with the creature.
void MobHealthLogic::CreateElectricBlow() {
    const Heroes::BodyFixedPoints* points = _bodyFixedPoints.Get();
    const Engine::Transform* body = points && points->body ? points->body.Get() : transform();
    if (Engine::GameObject* blow = Foundation::LocalObjectPool::GetObjectFromPool(
            ElectroBlow, body->Position(), transform()->Rotation(), -1))
        blow->transform()->SetParent(transform(), true);
}

void MobHealthLogic::CreateSmallBlood() {
    if (Engine::Random::Value01() <= BleedChance) return;
    const Heroes::BodyFixedPoints* points = _bodyFixedPoints.Get();
    const Engine::Transform* body = points && points->body ? points->body.Get() : transform();
    Foundation::LocalObjectPool::GetObjectFromPool(SmallBlood, body->Position(), transform()->Rotation(), -1);
}

void MobHealthLogic::RPC_Death(const Heroes::HeroGlobalData& sourceDamage) {
    if (auto* view = _networkView.Get()) view->Send(DeathCall, Net::RpcTarget::All, sourceDamage);
}

// Puts the empty handler from the constructor back, so the event is in the same state as on a new
// object.
void MobHealthLogic::ClearDeathCallbacks() {
    OnDeath.Clear();
    OnDeath.Add([] {});
}

// Called on every client by Death, but the actor number matches only on the killer's, so the score
// is added once. Outside the arena nothing is scored.
void MobHealthLogic::ScoreKill(const Heroes::HeroGlobalData& sourceDamage) const {
    const Net::PlayerPtr local = Net::Network::Client().LocalPlayer();
    if (local && local->actorNumber == sourceDamage.ActorID)
        if (MobArena* arena = MobArena::Current()) arena->AddScore(scoreForDeath);
}

void MobHealthLogic::Death(const Heroes::HeroGlobalData& sourceDamage) {
    // A repeated Death for the same life stops here, before it could score or raise the callbacks
    // again.
    if (isDead) return;
    ScoreKill(sourceDamage);
    // Set before the callbacks run, so they already see the creature as dead.
    isDead = true;
    if (deathEffect) StartCoroutine(PlayDeathEffect());
    OnDeath.Invoke();
    // Cleared after OnDeath and before OnDied: a callback that an OnDied handler adds is therefore
    // kept for the next life.
    ClearDeathCallbacks();
    OnDied.Invoke(sourceDamage);
    if (Battle::LevelController* level = Battle::LevelController::Instance()) level->RemoveMob(transform());
}

Engine::Routine MobHealthLogic::PlayDeathEffect() {
    if (Engine::GameObject* effect = deathEffect.Get()) {
        // Detached before it is shown, so the effect no longer follows the creature's object or
        // depends on its being active.
        effect->transform()->SetParent(nullptr, true);
        effect->SetActive(true);
    }
    co_await Engine::WaitForSeconds{1};
}

// Goes straight to the death call without passing through Damage, so healthCurrent keeps its value
// and no hit effects appear.
void MobHealthLogic::WaterDeath(const Heroes::HeroGlobalData& sourceDamage) {
    if (_canWaterDeath && IsMaster() && !isDead) RPC_Death(sourceDamage);
}

}  // namespace Quornix::AI

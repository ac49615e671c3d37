/*
 * Runs networked projectiles from creation to removal and, apart from them, a pooled object that
 * drops from its parent. The owner's copy alone moves a projectile, tests its range and contacts
 * and deals its damage. In the exploding kinds contact and range both lead to Explode, which sends
 * one call to all copies: each shows the effect, then the owner damages the area and removes the
 * object. An OnCreated override has to call its base first, because the base fills the weapon data
 * that the override reads.
 */
#include "heroes/projectiles/BaseProjectile.h"

#include "foundation/pools/LocalObjectPool.h"
#include "foundation/settings/RuntimeValues.h"
#include "heroes/weapons/ElectricArc.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/core/Log.h"
#include "platform/engine/core/Time.h"
#include "platform/engine/physics/Collider.h"
#include "platform/engine/physics/Collision.h"
#include "platform/engine/physics/Physics.h"
#include "platform/engine/physics/Rigidbody.h"
#include "platform/net/Network.h"
#include "platform/net/NetworkView.h"

namespace Quornix::Heroes {

using Engine::Vector3;
using Net::NetworkView;

Net::ValueArray ProjectilePayload::ToValues() const {
    // The order has to match Decl and the unpacking in Of. The leading null only holds the place
    // of the unread entry.
    return Decl.Write(Net::Value(), weaponId, weaponLevel, shooterId, glm::vec3(direction), explosion,
                      targetId);
}

std::optional<ProjectilePayload> ProjectilePayload::Of(const Net::NetworkView& view) {
    const auto data = view.Payload(Decl);
    if (!data) return std::nullopt;
    const auto& [unread, id, level, shooter, direction, explosion, target] = *data;
    return ProjectilePayload{id, level, shooter, direction, explosion, target};
}

bool BaseProjectile::IsOwner() const {
    return networkView && networkView->IsMine();
}

void BaseProjectile::Awake() {
    networkView = GetComponent<NetworkView>();
    if (!m_collider) m_collider = GetComponent<Engine::Collider>();
    // Without a projectile's data (the view says why) it stays inert.
    if (networkView) payload = ProjectilePayload::Of(*networkView);
    // OnCreated runs only with a payload, which is why it and its overrides read payload without a
    // check.
    if (payload) OnCreated();
}

void BaseProjectile::OnCreated() {
    // Copies that are not the owner's stop here and keep zero damage, zero radius and empty team
    // data, so code that uses these must check IsOwner first.
    if (!IsOwner()) return;
    _teamData = HeroGlobalData::Empty();
    Heroes::PlayerInBattle shooter = Heroes::PlayerInBattle::Empty();
    if (auto* mode = Heroes::BattleRoster::Current()) shooter = mode->GetPlayer(payload->shooterId);
    if (!shooter.IsEmpty()) {
        _teamData.PlayerID = static_cast<std::int16_t>(shooter.ID);
        _teamData.team = shooter.team;
        // All of the shooter's colliders: a hitbox under the body would otherwise end the shot at the muzzle.
        if (shooter.transform)
            for (auto* shooterCollider :
                 shooter.transform->gameObject()->GetComponentsInChildren<Engine::Collider>(true))
                for (auto* own : GetComponentsInChildren<Engine::Collider>(true))
                    Engine::Physics::IgnoreCollision(own, shooterCollider);
    }
    _weaponID = payload->weaponId;
    weaponData = WeaponsStaticLib::GetWeapon(payload->weaponId, payload->weaponLevel);
    _damageMax = weaponData.WeaponDamage();
    _damageRadius = weaponData.ExplosionDamageRadius();
    _movementDirection = payload->direction;
    _startPosition = transform()->Position();
    _damageObjectMask = Foundation::RuntimeValues::Layers().BittablePlayer;
}

void BaseProjectile::Update() {
    if (!payload || !IsOwner() || removed) return;
    Move();
    // Move may have just ended the flight, so the flag is read again before the subclass's step.
    if (!removed) UpdateInternal();
}

void BaseProjectile::Move() {
    if (IsMaxDistancePassed()) {
        OnMaxDistancePassed();
        return;
    }
    transform()->SetPosition(transform()->Position() +
                             _movementDirection * velocity * static_cast<float>(Engine::Time::DeltaTime()));
}

bool BaseProjectile::IsMaxDistancePassed() const {
    // Squares are compared to spare a root: with a range of 30, a distance of 31 gives 961 > 900
    // and ends the flight. A distance of exactly 30 does not.
    return Engine::Vec::SqrMagnitude(transform()->Position() - _startPosition) >
           maxMovementDistance * maxMovementDistance;
}

void BaseProjectile::RemoveFromNetwork() {
    // Every way a projectile ends asks for its removal; the network hears it once.
    if (removed) return;
    removed = true;
    if (networkView) Net::Network::Get().Destroy(networkView);
}

void BaseProjectile::OnMaxDistancePassed() {
    RemoveFromNetwork();
}

void BaseProjectile::OnTriggerEnter(Engine::Collider* other) {
    if (!payload || !IsOwner() || removed || !other) return;
    OnTriggerContact(other);
}

void BaseProjectile::OnTriggerContact(Engine::Collider* other) {
    if ((other->CompareTag("Player") || other->CompareTag("Beatable")) && DamageApplyer)
        DamageApplyer(other->GetComponentInParent<DamageHandler>(), _damageMax, transform()->Position());
    // Contact with anything ends the shot; other tags just take no damage.
    OnMaxDistancePassed();
}

void ExplosionProjectile::OnCreated() {
    BaseProjectile::OnCreated();
    _explosionVFX = payload->explosion;
    // Registered on every copy, since the base returns early only from its own body. The other
    // copies need the handler to show the explosion.
    if (networkView) networkView->On(this, ExplosionCall, [this] { ExplosionInternal(); });
}

void ExplosionProjectile::Update() {
    // A projectile that has exploded no longer moves, so the owner's blast stays at the point
    // where Explode was called.
    if (!_isExploded) BaseProjectile::Update();
}

void ExplosionProjectile::OnTriggerContact(Engine::Collider* other) {
    // Triggers without the Player tag are flown through here; solid hits arrive through
    // OnCollisionEnter instead.
    if (other->CompareTag("Player")) Explode();
}

void ExplosionProjectile::OnCollisionEnter(const Engine::Collision&) {
    if (payload && IsOwner()) Explode();
}

void ExplosionProjectile::OnMaxDistancePassed() {
    // The removal waits for the end of the frame, so the explosion call still leaves from here.
    Explode();
}

void ExplosionProjectile::Explode() {
    if (_isExploded || !networkView) return;
    // Set before sending, so another contact or the range check cannot send a second call.
    _isExploded = true;
    networkView->Send(ExplosionCall, Net::RpcTarget::All);
}

void ExplosionProjectile::ExplosionInternal() {
    // This needs a flag of its own: _isExploded is already true on the owner when the call
    // arrives, and testing it here would skip the owner's damage and removal.
    if (_explodedHere) return;
    _explodedHere = true;
    const Vector3 p = transform()->Position();
    if (!_explosionVFX.empty())
        Foundation::LocalObjectPool::GetObjectFromPool(_explosionVFX, p, Engine::Quat::Identity(), 0);
    if (!IsOwner()) return;
    // The result is capped by the size of _targets, so one blast handles at most ten colliders.
    const int count = Engine::Physics::OverlapSphereNonAlloc(
        p, _damageRadius, std::span<Engine::Collider*>(_targets), _damageObjectMask);
    for (int i = 0; i < count; ++i) {
        Engine::Collider* c = _targets[static_cast<std::size_t>(i)];
        auto* identity = c->GetComponentInParent<HeroGlobalDataComponent>();
        // Colliders without a hero identity and those of the shooter's team are skipped. The
        // others are passed the full _damageMax, whatever their distance from the centre.
        if (identity && identity->Team() != _teamData.team && DamageApplyer)
            DamageApplyer(c->GetComponentInParent<DamageHandler>(), _damageMax, p);
        _targets[static_cast<std::size_t>(i)] = nullptr;
    }
    RemoveFromNetwork();
}

void BallLightingProjectile::OnCreated() {
    ExplosionProjectile::OnCreated();
    if (networkView)
        networkView->On(this, SubLineCall, [this](const Engine::Vector3& end) { ShowLine(end); });
    if (!IsOwner()) return;
    _damagedInterval = weaponData.SubTargetDamageSpeed();
    _damageSubTargets = weaponData.SubTargetDamage();
    _damageSubTargetDistance = weaponData.SubTargetDistance();
    _timePassed = 0;
    _damageObjectMask = Foundation::RuntimeValues::Layers().BittablePlayer;
}

void BallLightingProjectile::UpdateInternal() {
    // The timer runs on until a zap lands. With an interval of 0.5, a pass at 0.52 that hits
    // nobody leaves it at 0.52, so the next frame tries again.
    _timePassed += static_cast<float>(Engine::Time::DeltaTime());
    if (_timePassed > _damagedInterval) Zap();
}

void BallLightingProjectile::Zap() {
    const Vector3 p = transform()->Position();
    const auto& layers = Foundation::RuntimeValues::Layers();
    for (Engine::Collider* c : _inReach.Sphere(p, _damageSubTargetDistance, layers.Player)) {
        auto* handler = c->GetComponentInParent<DamageHandler>();
        if (!handler || !handler->CompareTag("Player")) continue;
        const Vector3 aim = c->transform()->Position() + Vector3(0, 1, 0);
        Engine::RaycastHit hit;
        // The sphere ignores obstacles, so a ray checks the line to the target. If the first thing
        // hit is neither a Player nor a Mob, such as terrain, there is no zap.
        if (!Engine::Physics::Raycast(p, Engine::Vec::Normalized(aim - p), hit, _damageSubTargetDistance,
                                      layers.TerrainBittableVerticalPlayer))
            continue;
        if (!hit.collider->CompareTag("Player") && !hit.collider->CompareTag("Mob")) continue;
        if (handler->TeamNumber() == _teamData.team) continue;
        ShowLine(aim);
        // Sent to the others only, because the owner has just drawn its own line.
        if (networkView) networkView->Send(SubLineCall, Net::RpcTarget::Others, aim);
        handler->Damage(_damageSubTargets, _weaponID, _teamData);
        // Reset inside the loop, which still goes on: one pass can zap several enemies, and the
        // next waits a full interval.
        _timePassed = 0;
    }
}

void BallLightingProjectile::ShowLine(const Vector3& end) {
    Engine::GameObject* line = Foundation::LocalObjectPool::GetObjectFromPool(SUB_TARGET_LINE_VFX, Vector3(0),
                                                                              Engine::Quat::Identity(), 0);
    if (auto* component = line ? line->GetComponent<ElectricRailGunLine>() : nullptr)
        component->StartUse(transform()->Position(), end);
}

void BallLightningProjectileAutoAim::OnEnable() {
    if (payload) _targetId = payload->targetId;
}

void BallLightningProjectileAutoAim::Move() {
    // Range is the sum of the steps, not the distance from the start, because a homing path can
    // bend back. At velocity 10 and 0.02 s a frame each step is 0.2, so a range of 30 lasts about
    // 150 frames.
    if (_distanceTraveled > maxMovementDistance) {
        OnMaxDistancePassed();
        return;
    }
    _step = velocity * static_cast<float>(Engine::Time::DeltaTime());
    Heroes::PlayerInBattle target = Heroes::PlayerInBattle::Empty();
    if (auto* mode = Heroes::BattleRoster::Current()) target = mode->GetPlayer(_targetId);
    if (!target.IsEmpty() && target.transform) {
        const Vector3 aim = target.transform->Position() + Vector3(0, 1, 0);
        transform()->SetPosition(Engine::Vec::MoveTowards(transform()->Position(), aim, _step));
        transform()->LookAt(target.transform->Position());
    } else {
        // With the target gone, the ball flies straight on along the heading that the last LookAt
        // left.
        transform()->SetPosition(transform()->Position() + transform()->Forward() * _step);
    }
    _distanceTraveled += _step;
}

void AutoDestroyer::OnEnable() {
    TERRAIN_LAYER = Engine::LayerMask::NameToLayer("Terrain");
    // Pooled objects are enabled again and again, so the landing of the previous use has to be
    // cleared.
    landed = false;
    StartCoroutine(Drop());
}

Engine::Routine AutoDestroyer::Drop() {
    co_await Engine::WaitForSeconds{THROW_DELAY};
    transform()->SetParent(nullptr, true);
    if (auto* body = GetComponent<Engine::Rigidbody>()) {
        // Drop undoes the held state that OnDisable sets: the body starts to fall, and the
        // collider turns solid so that landing raises OnCollisionEnter.
        body->SetUseGravity(true);
        body->SetIsKinematic(false);
    }
    if (auto* c = GetComponent<Engine::Collider>()) c->SetIsTrigger(false);
}

void AutoDestroyer::OnCollisionEnter(const Engine::Collision& collision) {
    if (landed || !collision.gameObject || collision.gameObject->Layer() != TERRAIN_LAYER) return;
    // Later bounces on the terrain must not start a second return to the pool.
    landed = true;
    StartCoroutine(ReturnLater());
}

Engine::Routine AutoDestroyer::ReturnLater() {
    co_await Engine::WaitForSeconds{POOL_RETURN_DELAY};
    Foundation::LocalObjectPool::PushBackObject(gameObject());
}

void AutoDestroyer::OnDisable() {
    if (auto* body = GetComponent<Engine::Rigidbody>()) {
        // Puts the held state back for the next use, so the object does not fall before its
        // THROW_DELAY has passed.
        body->SetIsKinematic(true);
        body->SetUseGravity(false);
    }
    if (auto* c = GetComponent<Engine::Collider>()) c->SetIsTrigger(true);
}

}  // namespace Quornix::Heroes

/*
 * Three ways for the owning client to fire: one ray, a box whose colliders are each checked for
 * line of sight, and a spawned network projectile. InitInternal caches the visual's attack start
 * point as the muzzle, and DoMineActionInternal, reached through DoMineAction, measures from it.
 * Each shot finishes with EndAttackingWithDelay outside the muzzle check, because DoMineAction has
 * already closed isCanAttack and a shot without a muzzle must still reopen it.
 */
#include "heroes/weapons/GunActions.h"

#include "foundation/settings/RuntimeValues.h"
#include "heroes/projectiles/BaseProjectile.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/physics/Collider.h"
#include "platform/engine/physics/Physics.h"
#include "platform/net/Network.h"

namespace Quornix::Heroes {

using Engine::Vector3;

namespace {
Engine::Transform* StartPoint(const Engine::Ref<WeaponVisualData>& visual) {
    return visual ? visual->AttackStartPoint() : nullptr;
}
}  // namespace

void BaseGunAction::InitInternal() {
    _muzzlePoint.Reset(StartPoint(weaponVisualData));
    // WeaponSystem::OnTargetFoundRpc turns the visual toward the running target when this is set.
    // The shot relies on that, since its ray follows the muzzle's forward axis and ignores the
    // target id.
    isNeedTurnAtTarget = true;
}

void BaseGunAction::DoMineActionInternal(int) {
    if (Engine::Transform* muzzle = _muzzlePoint.Get()) {
        Engine::RaycastHit hit;
        if (Engine::Physics::Raycast(muzzle->Position(), muzzle->Forward(), hit, ModifiedWeaponDistance(),
                                     Foundation::RuntimeValues::Layers().TerrainBittableVerticalPlayer)) {
            Engine::Collider* c = hit.collider;
            // A tagged collider with no DamageHandler above it yields null, which ApplyDamage
            // ignores.
            if (c->CompareTag("Mob") || c->CompareTag("Player") || c->CompareTag("Beatable"))
                ApplyDamage(c->GetComponentInParent<DamageHandler>(), weaponData.WeaponDamage(),
                            muzzle->Position());
        }
    }
    EndAttackingWithDelay(weaponData.RateOfFire());
}

void ShotGunAction::InitInternal() {
    _muzzlePoint.Reset(StartPoint(weaponVisualData));
}

void ShotGunAction::DoMineActionInternal(int) {
    if (Engine::Transform* muzzle = _muzzlePoint.Get()) {
        const float d = ModifiedWeaponDistance();
        const Vector3 origin = muzzle->Position();
        // With a distance of 10 and a target width of 4, the centre lies 5 ahead and the half
        // sizes are 2, 1 and 5: the box starts at the muzzle, reaches 10 ahead and is 4 wide.
        const Vector3 centre = origin + muzzle->Forward() * (d / 2);
        const Vector3 half(weaponData.TargetWidth() / 2, 1, d / 2);
        const auto mask = Foundation::RuntimeValues::Layers().BittableVerticalPlayer;
        for (Engine::Collider* c : _inReach.Box(centre, half, muzzle->Rotation(), mask)) {
            const Vector3 aim = c->transform()->Position() + Engine::Vec::Up();
            Engine::RaycastHit hit;
            // The ray must report this same collider, so one hidden behind another in the mask is
            // skipped.
            if (!Engine::Physics::Raycast(origin, Engine::Vec::Normalized(aim - origin), hit, d, mask) ||
                hit.collider != c)
                continue;
            if (c->CompareTag("Player") || c->CompareTag("Beatable")) {
                // ApplyDamage replaces DEFAULT_DAMAGE with the weapon's own damage.
                ApplyDamage(c->GetComponentInParent<DamageHandler>(), DEFAULT_DAMAGE);
            } else if (c->CompareTag("Mob")) {
                if (auto* mob = c->GetComponentInParent<AbstractMob>())
                    mob->Damage(weaponData.WeaponDamage(), weaponData.WeaponID(), c->transform()->Position(),
                                myTeamData);
            }
        }
    }
    EndAttackingWithDelay(weaponData.RateOfFire());
}

void ProjectileLauncherAction::InitInternal() {
    _muzzlePoint.Reset(StartPoint(weaponVisualData));
    ExpectShots([] { return ProjectilePayload::Decl.Shape(); });
}

void ProjectileLauncherAction::DoMineActionInternal(int targetID) {
    Heroes::PlayerInBattle target = GetTarget(targetID);
    Engine::Transform* muzzle = _muzzlePoint.Get();
    WeaponVisualData* visual = weaponVisualData.Get();
    if (muzzle && visual && (target.body || target.transform)) {
        const Vector3 aim = (target.body ? target.body : target.transform)->Position();
        ProjectilePayload payload;
        payload.weaponId = weaponData.WeaponID();
        payload.weaponLevel = weaponData.WeaponLevel();
        payload.shooterId = myTeamData.PlayerID;
        payload.direction = Engine::Vec::Normalized(aim - visual->AttackStartPoint()->Position());
        payload.explosion = visual->ExplosionTemplate();
        payload.targetId = targetID;
        Engine::GameObject* object = Net::Network::Get().Instantiate(
            visual->ProjectileName(), muzzle->Position(), muzzle->Rotation(), 0, payload.ToValues());
        if (auto* projectile = object ? object->GetComponent<BaseProjectile>() : nullptr) {
            // Set on the returned object only, not carried in the payload. The applier watches
            // this action's life, so it does nothing if the projectile lands after the action is
            // gone.
            projectile->DamageApplyer = MakeDamageApplyer();
            projectile->maxMovementDistance = 2 * ModifiedWeaponDistance();
        }
    }
    EndAttackingWithDelay(weaponData.RateOfFire());
}

}  // namespace Quornix::Heroes

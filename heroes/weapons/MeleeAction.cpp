/*
 * Melee attack that damages what overlaps a box centred on the target, then shows a pooled slash
 * effect on the weapon. The owner's path does both, while NotMineShoot shows only the slash. Both
 * paths finish with EndAttackingWithDelay, which reopens the attack after the weapon's rate of
 * fire.
 */
#include "heroes/weapons/MeleeAction.h"

#include <span>

#include "foundation/pools/LocalObjectPool.h"
#include "foundation/settings/RuntimeValues.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/physics/Physics.h"

namespace Quornix::Heroes {

using Engine::Vector3;

void MeleeAction::InitInternal() {
    _myWeaponObject.Reset(weaponVisualData ? weaponVisualData->AttackStartPoint() : nullptr);
}

void MeleeAction::DoMineActionInternal(int targetID) {
    Heroes::PlayerInBattle target = GetTarget(targetID);
    Engine::Transform* body = target.body ? target.body.Get() : target.transform.Get();
    if (body) {
        const float d = ModifiedWeaponDistance();
        // The box keeps the world axes whatever way the hero faces: a distance of 4 and a width of
        // 2 give 4 along x, 1 in height and 2 along z. At most 10 colliders fit the buffer.
        const Vector3 half(d / 2, 0.5f, weaponData.TargetWidth() / 2);
        const int count = Engine::Physics::OverlapBoxNonAlloc(
            body->Position(), half, std::span<Engine::Collider*>(_colliders), Engine::Quat::Identity(),
            Foundation::RuntimeValues::Layers().BittablePlayer);
        const Vector3 weaponPoint = _myWeaponObject ? _myWeaponObject->Position() : body->Position();
        for (int i = 0; i < count; ++i) {
            Engine::Collider* c = _colliders[static_cast<std::size_t>(i)];
            if (c->CompareTag("Player") || c->CompareTag("Beatable")) {
                auto* handler = c->GetComponentInParent<DamageHandler>();
                auto* identity = c->GetComponentInParent<HeroGlobalDataComponent>();
                // A collider without an identity passes this check; ApplyDamage still compares the
                // handler's own team.
                if (!identity || identity->Team() != myTeamData.team)
                    ApplyDamage(handler, weaponData.WeaponDamage(),
                                (weaponPoint + c->transform()->Position()) * 0.5f);
            } else if (c->CompareTag("Mob")) {
                if (auto* mob = c->GetComponentInParent<AbstractMob>())
                    mob->Damage(weaponData.WeaponDamage(), weaponData.WeaponID(), c->transform()->Position(),
                                myTeamData);
            }
            // Cleared so that the member buffer keeps no pointer to a collider that may be
            // destroyed before the next swing.
            _colliders[static_cast<std::size_t>(i)] = nullptr;
        }
    }
    ShowSlash();
    EndAttackingWithDelay(weaponData.RateOfFire());
}

void MeleeAction::NotMineShoot(int) {
    ShowSlash();
    EndAttackingWithDelay(weaponData.RateOfFire());
}

void MeleeAction::ShowSlash() {
    Engine::Transform* point = _myWeaponObject.Get();
    if (!point) return;
    Engine::GameObject* slash = Foundation::LocalObjectPool::GetObjectFromPool(SLASH);
    if (!slash) return;
    // A pooled slash can come back with the pose of its last use, so its local transform is reset
    // after it is attached to the weapon point.
    slash->transform()->SetParent(point, false);
    slash->transform()->SetLocalRotation(Engine::Quat::Identity());
    slash->transform()->SetLocalPosition(Vector3(0));
    slash->transform()->SetLocalScale(Vector3(1));
}

}  // namespace Quornix::Heroes

/*
 * Runs the visible side of a weapon model that is reused through an object pool: muzzle and trace
 * effects, the turn toward a target and the way back to the pool. Init belongs at the start of
 * each use, as it clears the destroyed mark and prepares a normal and a special effect set; the
 * muzzle and trace calls then act on the set that the visual state selects. Destroy ends the use.
 * A separate component spins a gun barrel and delays its effect.
 */
#include "heroes/weapons/WeaponVisualData.h"

#include "foundation/pools/LocalObjectPool.h"
#include "platform/engine/core/GameObject.h"

namespace Quornix::Heroes {

using Foundation::LocalObjectPool;

Engine::Transform* WeaponVisualData::AttackStartPoint() const {
    return attackStartPoint ? attackStartPoint.Get() : transform();
}
// Falls back in two steps, from the effect point to the attack point to the model's own transform,
// so muzzles and traces have a place even when the template names neither point.
Engine::Transform* WeaponVisualData::PointVFX() const {
    return _pointVFX ? _pointVFX.Get() : AttackStartPoint();
}

void WeaponVisualData::Init() {
    destroyed = false;
    visualState = State::Normal;
    InitSubVisual(_normal, weaponClient.muzzleVFX, weaponClient.traceVFX, weaponClient.explosionTemplate);
    InitSubVisual(_special, weaponClient.specialMuzzleVFX, weaponClient.specialTraceVFX,
                  weaponClient.specialExplosion);
}

void WeaponVisualData::InitSubVisual(SubVisual& set, const std::string& muzzle, const std::string& trace,
                                     const std::string& explosion) {
    set.Muzzle = muzzle;
    set.Trace = trace;
    set.Explosion = explosion;
    set.IsHaveMuzzleVFX = !muzzle.empty();
    set.IsHaveTraceVFX = !trace.empty();
    // The old references are only dropped, not handed back, so Destroy has to have returned the
    // muzzles of an earlier use before Init runs again.
    set.MuzzleObject.Reset();
    set.MuzleVFX.Reset();
    if (!set.IsHaveMuzzleVFX) return;
    Engine::GameObject* object = LocalObjectPool::GetObjectFromPool(muzzle);
    if (!object) {
        // The pool gave nothing for this name, so the set counts as having no muzzle and
        // ShowMuzzleVFX turns back early.
        set.IsHaveMuzzleVFX = false;
        return;
    }
    object->transform()->SetParent(PointVFX(), false);
    // A pooled muzzle may still carry the offset and rotation of its last use; resetting both
    // places it exactly on the effect point.
    object->transform()->SetLocalPosition(Engine::Vector3(0));
    object->transform()->SetLocalRotation(Engine::Quat::Identity());
    set.MuzzleObject.Reset(object);
    set.MuzleVFX.Reset(object->GetComponentInChildren<Engine::ParticleSystem>(true));
    if (set.MuzleVFX) set.MuzleVFX->Stop();
    object->SetActive(true);
}

void WeaponVisualData::ShowMuzzleVFX() {
    if (!IsHaveMuzzleVFX()) return;
    if (auto* ps = MuzzleParticleVFX()) ps->Play();
}

void WeaponVisualData::ShowTraceVFX() {
    if (!IsHaveTraceVFX()) return;
    Engine::Transform* point = PointVFX();
    // No reference is kept, unlike with the muzzle: each call takes an object from the pool for
    // that one shot.
    LocalObjectPool::GetObjectFromPool(TraceVFX(), point->Position(), point->Rotation(), 1.0);
}

void WeaponVisualData::RotateToTarget(Engine::Transform* target) {
    if (target) transform()->LookAt(target->Position(), Engine::Vec::Up());
}

void WeaponVisualData::Show(bool isActive) {
    gameObject()->SetActive(isActive);
}

void WeaponVisualData::ReturnMuzzle(SubVisual& set) {
    if (auto* muzzle = set.MuzzleObject.Get()) LocalObjectPool::PushBackObject(muzzle);
    set.MuzzleObject.Reset();
    set.MuzleVFX.Reset();
}

void WeaponVisualData::Destroy() {
    if (destroyed) return;
    // Set ahead of the early return below, so InUse turns false on both paths and the model cannot
    // be pushed to the pool twice.
    destroyed = true;
    // Destroyed with its hero: the model and its muzzles go too. Handed back now, the pool would keep
    // objects that are freed at the end of this destruction.
    if (gameObject()->IsDestroying()) return;
    ReturnMuzzle(_normal);
    ReturnMuzzle(_special);
    // Detached from the hand, so the pooled model does not stay a child of the hero.
    transform()->SetParent(nullptr, true);
    LocalObjectPool::PushBackObject(gameObject());
}

// Works against RotateToTarget: each physics step takes back part of the turn, so a model that
// should stay aimed has to be turned again and again.
void WeaponVisualData::FixedUpdate() {
    // A model turned toward a target drifts back to its rest pose in the hand.
    transform()->SetLocalRotation(
        Engine::Quat::RotateTowards(transform()->LocalRotation(), Engine::Quat::Identity(), 1.0f));
}

void MinigunMuzzleRotation::OnEnable() {
    StartCoroutine(ShowLater());
}

Engine::Routine MinigunMuzzleRotation::ShowLater() {
    co_await Engine::WaitForSeconds{0.35};
    // Checked after the wait, because within those 0.35 seconds the object may have been disabled
    // or the effect may be gone.
    if (gameObject()->ActiveInHierarchy() && _VFX) _VFX->SetActive(true);
}

void MinigunMuzzleRotation::OnDisable() {
    if (_VFX) _VFX->SetActive(false);
}

void MinigunMuzzleRotation::FixedUpdate() {
    transform()->Rotate(Engine::Vec::Forward(), ROTATION_SPEED, Engine::Space::Self);
}

}  // namespace Quornix::Heroes

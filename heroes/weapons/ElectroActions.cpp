/*
 * Carries out the shots of the electric weapons. The arc weapons take one arc object from the pool
 * in InitInternal and give it back in Destroy; each shot aims the arc first and has its effect
 * only once ArcReady holds. DoMineActionInternal deals the damage, while NotMineShoot repeats the
 * visuals and the timing without it. A target change drops the end point, so the next aim starts a
 * new arc. The rail gun has no arc and casts a ray through everything in its way.
 */
#include "heroes/weapons/ElectroActions.h"

#include <algorithm>
#include <cmath>

#include "foundation/pools/LocalObjectPool.h"
#include "foundation/settings/RuntimeValues.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/core/Log.h"
#include "platform/engine/physics/Collider.h"
#include "platform/engine/physics/Physics.h"

namespace Quornix::Heroes {

using Engine::Vector3;
using Foundation::LocalObjectPool;
using Heroes::PlayerInBattle;

namespace {
// Prefers the body and falls back to the root transform; the result is null when the player has
// neither, so callers check the transform or the result first.
Engine::Transform* BodyOf(const PlayerInBattle& p) {
    return p.body ? p.body.Get() : p.transform.Get();
}
LifeObjDamageHandler* HandlerOf(const PlayerInBattle& p) {
    return p.transform ? p.transform->gameObject()->GetComponent<LifeObjDamageHandler>() : nullptr;
}
}  // namespace

void ElectroArcAction::InitInternal() {
    _muzzlePoint.Reset(weaponVisualData ? weaponVisualData->AttackStartPoint() : nullptr);
    Engine::GameObject* object = LocalObjectPool::GetObjectFromPool(ELECTRO_ARC_VFX);
    _arcObject.Reset(object);
    // Without an arc object _arc stays empty, ArcReady stays false, and the chain and charge shots
    // deal no damage but still run their delay.
    if (!object) return;
    if (_muzzlePoint) object->transform()->SetParent(_muzzlePoint.Get(), false);
    // A pooled object may still have the pose of its last use, so it is set to the muzzle's own
    // place and turn after being attached.
    object->transform()->SetLocalPosition(Vector3(0));
    object->transform()->SetLocalRotation(Engine::Quat::Identity());
    _arc.Reset(object->GetComponent<ElectricArc>());
    if (_arc) _arc->_startPoint = _muzzlePoint;
}

// The arc sets lineFullApper in its own Update, so shots have no effect while it grows: at the
// default 5 units per second, a path of 10 units takes nearly two seconds.
bool ElectroArcAction::ArcReady() const {
    return _targetInAim && _arc && _arc->lineFullApper && currentTarget.transform;
}

// The target is looked up on every shot, but the end point is set only on the first aim after a
// target change; the arc then follows that transform by itself.
void ElectroArcAction::AimArc(int targetID) {
    currentTarget = GetTarget(targetID);
    if (!_targetInAim && _arc) {
        Engine::Log::Warning("SetVFXEndPoint");
        _arc->_endPoint.Reset(BodyOf(currentTarget));
    }
    _targetInAim = true;
}

// Emptying the end point makes the arc clear its line and its effects in its next Update.
void ElectroArcAction::TargetChanged() {
    WeaponAbstractAction::TargetChanged();
    _targetInAim = false;
    currentTarget = PlayerInBattle::Empty();
    if (_arc) _arc->_endPoint.Reset();
}

void ElectroArcAction::Destroy() {
    WeaponAbstractAction::Destroy();
    // The qualified call runs this class's version even for a charge weapon, so its ResetBonus is
    // left out during teardown.
    ElectroArcAction::TargetChanged();
    if (_arc) _arc->_startPoint.Reset();
    if (auto* object = _arcObject.Get()) {
        // Detached before it goes back, so the pooled arc is no longer a child of the weapon
        // model.
        object->transform()->SetParent(nullptr, true);
        LocalObjectPool::PushBackObject(object);
    }
    _arcObject.Reset();
    _arc.Reset();
}

void ElectroChainAction::InitInternal() {
    ElectroArcAction::InitInternal();
    _subTargetsDistance = weaponData.SubTargetDistance();
}

// Keeps the list sorted by insertion. With 1, 4 and 9 stored, adding 2 gives slot 1: the 4 moves
// to the last slot, the 9 drops out, and 1, 2, 4 remain.
void ElectroChainAction::SubTargets::Add(float d, const PlayerInBattle& p) {
    // After every one found at this distance or nearer; past the last slot it is not kept.
    int at = count;
    while (at > 0 && distance[static_cast<std::size_t>(at - 1)] > d) --at;
    if (at >= SUB_TARGETS_MAX) return;
    for (int i = std::min(count, SUB_TARGETS_MAX - 1); i > at; --i) {
        found[static_cast<std::size_t>(i)] = found[static_cast<std::size_t>(i - 1)];
        distance[static_cast<std::size_t>(i)] = distance[static_cast<std::size_t>(i - 1)];
    }
    found[static_cast<std::size_t>(at)] = p;
    distance[static_cast<std::size_t>(at)] = d;
    count = std::min(count + 1, SUB_TARGETS_MAX);
}

// Distances are measured between root transforms and kept squared, which is enough for both the
// reach test and the order. With a reach of 5, an enemy 6 away gives 36 against 25 and is passed
// over.
ElectroChainAction::SubTargets ElectroChainAction::FindSubTargets(const PlayerInBattle& main) const {
    SubTargets out;
    auto* mode = Heroes::BattleRoster::Current();
    if (!mode || !main.transform) return out;
    const Vector3 root = main.transform->Position();
    const Vector3 from = BodyOf(main)->Position();
    const float reach = _subTargetsDistance;
    for (const auto& p : mode->GetPlayers()) {
        if (p.team == myTeamData.team || p == main || !p.transform) continue;
        const float d = Engine::Vec::SqrMagnitude(p.transform->Position() - root);
        if (d > reach * reach) continue;
        const Vector3 to = BodyOf(p)->Position() - from;
        // The ray runs from body to body, unlike the distance above; an enemy is kept only if it
        // hits something on this layer within reach.
        if (!Engine::Physics::Raycast(from, Engine::Vec::Normalized(to), reach,
                                      Foundation::RuntimeValues::Layers().BittableVerticalPlayer))
            continue;
        out.Add(d, p);
    }
    return out;
}

// No reference to the line is kept, as it returns itself to the pool when its fade ends.
void ElectroChainAction::DrawJump(const Vector3& start, const Vector3& end) {
    Engine::GameObject* line = LocalObjectPool::GetObjectFromPool(ELECTRO_LINE_FOR_SUB_VFX, Vector3(0),
                                                                  Engine::Quat::Identity(), -1);
    if (auto* component = line ? line->GetComponent<ElectricRailGunLine>() : nullptr)
        component->StartUse(start, end);
}

void ElectroChainAction::DoMineActionInternal(int targetID) {
    AimArc(targetID);
    if (ArcReady()) {
        const Vector3 from = BodyOf(currentTarget)->Position();
        // The neighbours are found once, before any damage of this shot is dealt.
        for (const auto& sub : FindSubTargets(currentTarget)) {
            DrawJump(from, BodyOf(sub)->Position());
            ApplyDamage(HandlerOf(sub), weaponData.SubTargetDamage());
        }
        ApplyDamage(HandlerOf(currentTarget), weaponData.WeaponDamage());
    }
    // Runs even when the arc isn't ready, so the weapon goes on firing and later shots can find
    // the arc grown.
    EndAttackingWithDelay(weaponData.RateOfFire());
}

void ElectroChainAction::NotMineShoot(int targetID) {
    AimArc(targetID);
    if (ArcReady()) {
        const Vector3 from = BodyOf(currentTarget)->Position();
        for (const auto& sub : FindSubTargets(currentTarget)) DrawJump(from, BodyOf(sub)->Position());
    }
    EndAttackingWithDelay(weaponData.RateOfFire());
}

void ElectroChargeAction::InitInternal() {
    ElectroArcAction::InitInternal();
    // Must follow the base call, which sets the _arc that ResetBonus recolours.
    ResetBonus();
}

void ElectroChargeAction::ResetBonus() {
    if (_arc) _arc->SetColor(_arc->lowPowerColor);
    _currenTargetTime = 0;
    _currentDamage = _startDamage = weaponData.WeaponDamage();
}

void ElectroChargeAction::TargetChanged() {
    ElectroArcAction::TargetChanged();
    ResetBonus();
}

void ElectroChargeAction::Recolour() {
    if (!_arc) return;
    const float step = weaponData.BonusDamageStep();
    const float buildIn = weaponData.BonusDamageBuildinTime();
    // Seconds of hits until the bonus is full. A step of 10 every 2 s up to 50 takes 10 s, so
    // after 4 s the colour is 40% of the way to the high one.
    const float full = step > 0 ? weaponData.BonusDamageMax() / step * buildIn : 0;
    // No bonus to build (a step or build-in time of 0): the arc stays at its low colour.
    const float share = full > 0 ? Engine::Mathf::Clamp01(_currenTargetTime / full) : 0;
    _arc->SetColor(Engine::Color::Lerp(_arc->lowPowerColor, _arc->highPowerColor, share));
}

void ElectroChargeAction::DoMineActionInternal(int targetID) {
    AimArc(targetID);
    if (ArcReady()) {
        _currenTargetTime += weaponData.RateOfFire();
        // Uses the damage worked out by the shot before, so a bonus step reached now counts from
        // the next shot on.
        ApplyDamage(HandlerOf(currentTarget), _currentDamage);
        const float step = weaponData.BonusDamageStep();
        const float buildIn = weaponData.BonusDamageBuildinTime();
        float bonus = 0;
        // The bonus is a percentage that grows in whole steps. With a step of 10 every 2 s and 5 s
        // on target, floor(2.5) gives 20, and a base damage of 100 becomes 120. The inner max
        // keeps the upper bound from falling below the lower one, which std::clamp requires.
        if (step > 0 && buildIn > 0)
            bonus = std::clamp(step * std::floor(_currenTargetTime / buildIn), 0.0f,
                               std::max(0.0f, weaponData.BonusDamageMax()));
        _currentDamage = _startDamage + _startDamage * bonus / 100;
        Recolour();
    }
    EndAttackingWithDelay(weaponData.RateOfFire());
}

void ElectroChargeAction::NotMineShoot(int targetID) {
    AimArc(targetID);
    if (ArcReady()) {
        // Counts time just as the shooter's side does, so the arc's colour keeps pace there and
        // here.
        _currenTargetTime += weaponData.RateOfFire();
        Recolour();
    }
    EndAttackingWithDelay(weaponData.RateOfFire());
}

void ElectroRailGunAction::InitInternal() {
    _muzzlePoint.Reset(weaponVisualData ? weaponVisualData->AttackStartPoint() : nullptr);
}

// The target gives only the direction: the ray goes on for the full weapon distance, past the
// target. Every hit gets an effect one unit above it, but only objects tagged Player are damaged.
// Without a muzzle or a target, only the delay runs.
void ElectroRailGunAction::Fire(int targetID, bool dealDamage) {
    PlayerInBattle target = GetTarget(targetID);
    if (Engine::Transform* muzzle = _muzzlePoint.Get(); muzzle && BodyOf(target)) {
        const Vector3 from = muzzle->Position();
        const Vector3 direction = Engine::Vec::Normalized(BodyOf(target)->Position() - from);
        for (const auto& hit : Engine::Physics::RaycastAll(from, direction, ModifiedWeaponDistance(),
                                                           Foundation::RuntimeValues::Layers().Player)) {
            Engine::Transform* t = hit.collider->transform();
            LocalObjectPool::GetObjectFromPool(ELECTRO_COLLISION_POINT_VFX, t->Position() + Engine::Vec::Up(),
                                               Engine::Quat::Identity(), VFX_DURATION);
            if (dealDamage && t->gameObject()->CompareTag("Player"))
                ApplyDamage(t->gameObject()->GetComponentInParent<LifeObjDamageHandler>(), DEFAULT_DAMAGE);
        }
    }
    EndAttackingWithDelay(weaponData.RateOfFire());
}

}  // namespace Quornix::Heroes

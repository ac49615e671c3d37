/*
 * Target search for the concrete weapon kinds: an aimed rectangle with sticky and hold-to-aim
 * forms, a melee rectangle without a sight, and a thrown arc checked around its landing point.
 * Setup takes in the weapon's numbers, then a search picks an enemy and raises the shared found
 * flag. Sights must be coloured before the base class reports a target, since reporting clears
 * that flag.
 */
#include "heroes/aiming/GunAimingSystem.h"

#include <algorithm>
#include <cmath>
#include "heroes/WeaponsStaticLib.h"

#include "foundation/settings/RuntimeValues.h"
#include "heroes/InputController.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/core/Time.h"
#include "platform/engine/physics/Physics.h"

namespace Quornix::Heroes {

using Engine::Vector3;
using Heroes::PlayerInBattle;

void GunAimingSystem::SetInternalParametres(const Weapon& weapon, BaseSight* sight) {
    _maxGunDistance = weapon.WeaponDistance();
    _maxGunWidth = weapon.TargetWidth();
    _gunSight.Reset(dynamic_cast<GunSightVisual*>(sight));
    UpdateVisualSight();
}

void GunAimingSystem::UpdateVisualSight() {
    if (!_gunSight) return;
    // The distance multiplier scales reach and width alike: reach 20 and width 2 at 1.5 give 30
    // and 3, before the sight's own scale factor.
    _gunSight->_maxDistance = Reach();
    _gunSight->_width = _maxGunWidth * _distanceMultiplier * _gunSight->_scaleFactor;
    _gunSight->SetDistance(Reach());
}

void GunAimingSystem::Show(bool isActive) {
    if (_gunSight) _gunSight->gameObject()->SetActive(isActive);
}

void GunAimingSystem::SetCurrentTarget(const PlayerInBattle& target) {
    // Raised before the new target is stored, so a listener that reads CurrentTarget() still gets
    // the old one.
    if (!(target == _currentTarget)) OnTargetChanged();
    _currentTarget = target;
}

void GunAimingSystem::ColourAndClampSight() {
    if (!_gunSight) return;
    _gunSight->SetEnemyInTarget(_enemyWasFound);
    if (_shooter) _gunSight->ClampDistance(_shooter->Position() + Engine::Vec::Up(), _shooter->Forward());
}

PlayerInBattle GunAimingSystem::FindEnemy() {
    SetCurrentTarget(FindEnemyInRectangle());
    ColourAndClampSight();
    return _currentTarget;
}

PlayerInBattle GunAimingSystem::FindEnemyInRectangle() {
    return ChooseCandidate([this](Engine::Transform* t) { return InRectangle(t); });
}

Vector3 GunAimingSystem::CheatGetSightPoition() {
    return _gunSight ? _gunSight->transform()->Forward() * 2.0f : Vector3(0);
}

PlayerInBattle ElectroAimingSystem::FindEnemyInRectangle() {
    // The held target is looked up anew by id and kept while it passes the rectangle test, even if
    // another enemy is nearer. If it left the list, it becomes Empty before a replacement is
    // sought.
    SetCurrentTarget(Refresh(_currentTarget));
    if (!_currentTarget.IsEmpty() && InRectangle(_currentTarget.transform.Get())) {
        _enemyWasFound = true;
        return _currentTarget;
    }
    SetCurrentTarget(ChooseCandidate([this](Engine::Transform* t) { return InRectangle(t); }));
    // ChooseCandidate only raises the flag, so a failed search has to lower it here.
    _enemyWasFound = !_currentTarget.IsEmpty();
    return _currentTarget;
}

PlayerInBattle AccumulationAimingSystem::FindEnemy() {
    // SetCurrentTarget is not involved, so a hold raises no OnTargetChanged; the flag still
    // colours the sight meanwhile.
    PlayerInBattle found = FindEnemyInRectangle();
    ColourAndClampSight();
    return found;
}

PlayerInBattle AccumulationAimingSystem::FindEnemyInRectangle() {
    _ownTarget = Refresh(_ownTarget);
    if (!_ownTarget.IsEmpty() && InRectangle(_ownTarget.transform.Get())) {
        _enemyWasFound = true;
        // With a hold time of 1 s and frames of 0.25 s, the frame that picks the target adds
        // nothing, the next four bring the timer to 1, and the fifth reports it. The target is
        // then dropped, so another report needs a new pick and a full hold.
        if (_currerntAccumulationTime < _maxAccumulationTime) {
            _currerntAccumulationTime += static_cast<float>(Engine::Time::DeltaTime());
            return PlayerInBattle::Empty();
        }
        _currerntAccumulationTime = 0;
        PlayerInBattle target = _ownTarget;
        _ownTarget = PlayerInBattle::Empty();
        return target;
    }
    _currerntAccumulationTime = 0;
    _ownTarget = ChooseCandidate([this](Engine::Transform* t) { return InRectangle(t); });
    _enemyWasFound = !_ownTarget.IsEmpty();
    return PlayerInBattle::Empty();
}

void AccumulationAimingSystem::SetAccumulationTimeMultiplier(float value) {
    // The hold time is the weapon's tracking time times the multiplier; computing it from the kept base
    // instead of rescaling by new / old survives a multiplier of 0.
    if (!std::isfinite(value)) return;
    _accumulationTimeMultiplier = value;
    _maxAccumulationTime = _baseAccumulationTime * value;
}

void MeleeAimingSystem::SetInternalParametres(const Weapon& weapon, BaseSight*) {
    _distance = weapon.WeaponDistance();
    _widthTarget = weapon.TargetWidth();
}

PlayerInBattle MeleeAimingSystem::FindEnemy() {
    return ChooseCandidate([this](Engine::Transform* t) {
        // The multiplier stretches the reach only; the width stays the weapon's.
        return RectangleTest(t, _distance * _distanceMultiplier, _widthTarget);
    });
}

void GrenadeAimingSystem::SetInternalParametres(const Weapon& weapon, BaseSight* sight) {
    _throwAngle = WeaponsStaticLib::ActionFor(weapon.WeaponType()).throwAngle;
    _maxTargetDistance = weapon.WeaponDistance();
    // Lower limit for the throw, using the multiplier in force at setup: distance 20 at multiplier
    // 1 gives 20 - 6 = 14.
    _minTargetDistance = weapon.WeaponDistance() * _distanceMultiplier - 2 * 0.15f * weapon.WeaponDistance();
    _explosionRadius = weapon.ExplosionTargetRadius();
    _grenadeSight.Reset(dynamic_cast<GrenadeSightVisual*>(sight));
    UpdateVisualSight();
}

void GrenadeAimingSystem::UpdateVisualSight() {
    // Same radius as the enemy check at the landing point, so the disc shows the area being
    // tested.
    if (_grenadeSight) _grenadeSight->SetSightParametres(_explosionRadius * _explosionAimingRadiusMultiplier);
}

void GrenadeAimingSystem::Show(bool isActive) {
    if (_grenadeSight) _grenadeSight->gameObject()->SetActive(isActive);
}

PlayerInBattle GrenadeAimingSystem::FindEnemy() {
    // Tests the distance left by the previous frame, before input changes it. At the initial 0
    // there is no landing point, so that call finds nobody and the clamp below then lifts the
    // distance to the minimum.
    PlayerInBattle enemy = EnemyAtLandingPoint();
    float input = 0;
    if (rotateYInput)
        input = rotateYInput();
    else if (auto* controls = InputController::Instance())
        input = controls->RotateY();
    const float sensitivity = Foundation::RuntimeValues::Settings().ControlSensitivity;
    const float hi = _maxTargetDistance * _distanceMultiplier;
    // A tolerant clamp: a multiplier that puts the top below the bottom keeps the bottom.
    _grenadeTargetDistance =
        std::max(_minTargetDistance,
                 std::min(_grenadeTargetDistance + input * SIGHT_SENSITIVITY * sensitivity * 2, hi));
    if (_grenadeSight) _grenadeSight->SetEnemyInTarget(_enemyWasFound);
    return enemy;
}

PlayerInBattle GrenadeAimingSystem::FindEnemyByBotLogic() {
    _grenadeTargetDistance = (_minTargetDistance + _maxTargetDistance * _distanceMultiplier) * 0.5f;
    return EnemyAtLandingPoint();
}

PlayerInBattle GrenadeAimingSystem::EnemyAtLandingPoint() {
    Vector3 landing;
    if (!IsSightOnGround(landing)) return PlayerInBattle::Empty();
    if (_grenadeSight) _grenadeSight->Move(landing);
    const auto* players = Players();
    if (!players) return PlayerInBattle::Empty();
    const float r = _explosionRadius * _explosionAimingRadiusMultiplier;
    // The first match in list order wins, not the one nearest to the landing point.
    for (const auto& player : *players) {
        if (!IsPlayerEnemy(player) || player.IsInvulnerable() || !player.transform) continue;
        if (Engine::Vec::SqrMagnitude(player.transform->Position() - landing) < r * r) {
            _enemyWasFound = true;
            return player;
        }
    }
    return PlayerInBattle::Empty();
}

bool GrenadeAimingSystem::IsSightOnGround(Vector3& landing) const {
    if (!_shooter) return false;
    const Vector3 origin = _shooter->Position() + _shooter->Up() * 0.8f;
    const float theta = glm::radians(_throwAngle);
    const float g = std::fabs(Engine::Physics::Gravity().y);
    const float denominator = 2 * std::cos(theta) * std::sin(theta);
    // No angle or no distance: there is no throw to draw.
    if (denominator <= 0 || _grenadeTargetDistance <= 0 || g <= 0) return false;
    // Launch speed solved from the range on level ground, d = v * v * sin(2 * theta) / g: 45
    // degrees, distance 10 and gravity 10 give 10. The start is raised by 0.8, so on flat ground
    // the arc lands somewhat farther.
    const float v = std::sqrt(_grenadeTargetDistance * g / denominator);
    const Vector3 forward = _shooter->Forward();
    const Vector3 up = _shooter->Up();
    Vector3 previous = origin;
    // Casts along the arc piece by piece, for at most 50 * 0.05 = 2.5 seconds of flight. The
    // landing point is written only on a hit, so callers must check the result.
    for (int i = 1; i <= MAX_SEGMENTS; ++i) {
        const float t = SEGMENT_TIME * static_cast<float>(i);
        const Vector3 p =
            origin + forward * (v * std::cos(theta) * t) + up * (v * std::sin(theta) * t - 0.5f * g * t * t);
        const Vector3 step = p - previous;
        const float length = Engine::Vec::Magnitude(step);
        Engine::RaycastHit hit;
        if (length > 0 &&
            Engine::Physics::Raycast(previous, step / length, hit, length,
                                     Foundation::RuntimeValues::Layers().TerrainVerticalWater)) {
            landing = hit.point;
            return true;
        }
        previous = p;
    }
    return false;
}

Vector3 GrenadeAimingSystem::CheatGetSightPoition() {
    return _grenadeSight ? _grenadeSight->transform()->Position() : Vector3(0);
}

}  // namespace Quornix::Heroes

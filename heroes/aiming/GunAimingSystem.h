#pragma once
#include "heroes/aiming/AimingSystem.h"

namespace Quornix::Heroes {

// A rectangle in front of the hero (guns), with a stretched sight.
class GunAimingSystem : public AimingSystem {
public:
    void UpdateVisualSight() override;
    void Show(bool isActive) override;
    void SetInternalParametres(const Weapon& weaponData, BaseSight* sight) override;
    Heroes::PlayerInBattle FindEnemy() override;
    Heroes::PlayerInBattle FindEnemyByBotLogic() override { return FindEnemyInRectangle(); }
    Engine::Vector3 CheatGetSightPoition() override;
    virtual Heroes::PlayerInBattle FindEnemyInRectangle();

    const Heroes::PlayerInBattle& CurrentTarget() const { return _currentTarget; }
    void SetCurrentTarget(const Heroes::PlayerInBattle& target);

protected:
    float Reach() const { return _maxGunDistance * _distanceMultiplier; }
    bool InRectangle(Engine::Transform* target) const {
        return RectangleTest(target, Reach(), _maxGunWidth * _distanceMultiplier);
    }
    void ColourAndClampSight();

    Engine::Ref<GunSightVisual> _gunSight;
    float _maxGunDistance = 0;
    float _maxGunWidth = 0;
    Heroes::PlayerInBattle _currentTarget;
};

// The sticky aim of the electric weapons: a target stays while it stays in the rectangle.
class ElectroAimingSystem : public GunAimingSystem {
public:
    Heroes::PlayerInBattle FindEnemyInRectangle() override;
};

// Hold to aim (rail gun): a target is reported once after it stayed in the rectangle for the hold time.
class AccumulationAimingSystem : public GunAimingSystem {
public:
    explicit AccumulationAimingSystem(float maxAccumulationTime)
        : _baseAccumulationTime(maxAccumulationTime), _maxAccumulationTime(maxAccumulationTime) {}
    Heroes::PlayerInBattle FindEnemy() override;
    Heroes::PlayerInBattle FindEnemyInRectangle() override;

    float AccumulationTimeMultiplier() const { return _accumulationTimeMultiplier; }
    void SetAccumulationTimeMultiplier(float value);
    float MaxAccumulationTime() const { return _maxAccumulationTime; }

private:
    Heroes::PlayerInBattle _ownTarget;
    float _accumulationTimeMultiplier = 1;
    float _baseAccumulationTime = 0;
    float _maxAccumulationTime = 0;
    float _currerntAccumulationTime = 0;
};

// A rectangle without sight (melee weapons).
class MeleeAimingSystem : public AimingSystem {
public:
    MeleeAimingSystem() { isNeedToShowSight = false; }
    void Show(bool) override {}
    void SetInternalParametres(const Weapon& weaponData, BaseSight* sight) override;
    Heroes::PlayerInBattle FindEnemy() override;
    Heroes::PlayerInBattle FindEnemyByBotLogic() override { return FindEnemy(); }

private:
    float _distance = 0;
    float _widthTarget = 0;
};

// The ballistic landing point of thrown weapons, with a disc on the ground.
class GrenadeAimingSystem : public AimingSystem {
public:
    static constexpr float SIGHT_SENSITIVITY = 0.05f;
    static constexpr int MAX_SEGMENTS = 50;
    static constexpr float SEGMENT_TIME = 0.05f;

    void UpdateVisualSight() override;
    void Show(bool isActive) override;
    void SetInternalParametres(const Weapon& weaponData, BaseSight* sight) override;
    Heroes::PlayerInBattle FindEnemy() override;
    Heroes::PlayerInBattle FindEnemyByBotLogic() override;
    Engine::Vector3 CheatGetSightPoition() override;

    float ExplosionAimingRadiusMultiplier() const { return _explosionAimingRadiusMultiplier; }
    void SetExplosionAimingRadiusMultiplier(float value) {
        _explosionAimingRadiusMultiplier = value;
        UpdateVisualSight();
    }
    float ThrowDistance() const { return _grenadeTargetDistance; }
    void SetThrowDistance(float value) { _grenadeTargetDistance = value; }
    float ThrowAngle() const { return _throwAngle; }
    // The landing point of a throw at the current distance, when the trajectory hits something.
    bool IsSightOnGround(Engine::Vector3& landing) const;
    // The control input of this frame; none: the hero's touch pad (its vertical turn).
    std::function<float()> rotateYInput;

private:
    Heroes::PlayerInBattle EnemyAtLandingPoint();

    Engine::Ref<GrenadeSightVisual> _grenadeSight;
    float _grenadeTargetDistance = 0;
    float _throwAngle = 0;
    float _explosionRadius = 0;
    float _minTargetDistance = 0;
    float _maxTargetDistance = 0;
    float _explosionAimingRadiusMultiplier = 1;
};

}  // namespace Quornix::Heroes

#pragma once
#include "heroes/weapons/WeaponAbstractAction.h"
#include "platform/net/Value.h"

namespace Quornix::Heroes {

// Launch speed of a ballistic throw, split along the throw direction and up.
struct ThrowForce {
    float forward = 0;
    float up = 0;
    // False when the throw had no solution and the level-ground speed stood in.
    bool exact = true;
};

// Thrown weapons: one networked grenade on a ballistic throw.
class ExplosionWeaponAction : public WeaponAbstractAction {
public:
    static constexpr float DEG_TO_RAD = 0.017453292f;
    // The shortest distance the fallback throw uses.
    static constexpr float MIN_THROW_DISTANCE = 0.1f;

    bool AutoAim = false;

    void InitInternal() override;
    void DoMineActionInternal(int targetID) override;
    void CheatAttack(const Engine::Vector3& position) override;
    void NotMineShoot(int targetID) override;
    virtual void Attack(const Engine::Vector3& target);

    float ThrowAngle() const { return _throwAngle; }
    // v = sqrt(d^2 g / (2 cos^2(a) (d tan(a) - h))); where that has no real value (the target too high,
    // no distance, a flat or vertical angle) the level-ground speed for max(d, 0.1) is used.
    static ThrowForce CalculateThrowForce(float distance, float heightDifference, float angleDegrees);
    static ThrowForce LevelGroundThrow(float distance, float angleDegrees);

protected:
    void HideFakeProjectileForAWhile();
    // Makes one grenade with the payload at the attack start point.
    void LaunchGrenade(const Net::ValueArray& payload);
    float _throwAngle = 0;
    bool _isHaveFakeProjectile = false;
    Engine::Ref<Engine::GameObject> _fakeProjectile;

private:
    Engine::Routine ShowFakeProjectileLater();
    // The payload of the last throw, written over by the next.
    Net::ValueArray thrown;
};

// A volley of grenades, 0.2 s apart, with one payload.
class GrenadeLauncherAction : public ExplosionWeaponAction {
public:
    explicit GrenadeLauncherAction(int projectileOnShoot) : _projectileOnShoot(projectileOnShoot) {}
    void Attack(const Engine::Vector3& target) override;
    int ProjectilesPerShot() const { return _projectileOnShoot; }

private:
    Engine::Routine Volley(Net::ValueArray payload);
    int _projectileOnShoot = 4;
};

}  // namespace Quornix::Heroes

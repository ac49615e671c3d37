/*
 * Throws networked grenades on ballistic paths. An attack splits the way to the target into a flat
 * distance and a height, works out the launch speed for the weapon's fixed angle, and packs it
 * into the payload the grenade is made with. The model's own projectile is hidden for a moment
 * meanwhile. Every path through an attack has to reach EndAttackingWithDelay; the launcher does so
 * only after its whole volley.
 */
#include "heroes/weapons/ExplosionWeaponAction.h"

#include <cmath>
#include "heroes/WeaponsStaticLib.h"

#include "heroes/explosions/Explosion.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/core/Log.h"
#include "platform/engine/physics/Physics.h"
#include "platform/net/Network.h"

namespace Quornix::Heroes {

using Engine::Vector3;

// Solves the range formula d = v^2 * 2 cos(a) sin(a) / g for v. With g 10, distance 10 and 45
// degrees, v is 10 and both parts are about 7.07.
ThrowForce ExplosionWeaponAction::LevelGroundThrow(float distance, float angleDegrees) {
    float theta = angleDegrees * DEG_TO_RAD;
    // Written as a negated test so that NaN is caught too; an angle with no forward and upward
    // throw is replaced by 45 degrees.
    if (!(2 * std::cos(theta) * std::sin(theta) > 0)) theta = 45 * DEG_TO_RAD;
    const float g = std::fabs(Engine::Physics::Gravity().y);
    const float v = std::sqrt(g * distance / (2 * std::cos(theta) * std::sin(theta)));
    return {v * std::cos(theta), v * std::sin(theta), true};
}

// With g 10, distance 10, height 5 and 45 degrees, the denominator is 5 and v about 14.14, so both
// parts are 10: after one second the grenade is 10 along and 10 - 5 = 5 up.
ThrowForce ExplosionWeaponAction::CalculateThrowForce(float distance, float heightDifference,
                                                      float angleDegrees) {
    const float theta = angleDegrees * DEG_TO_RAD;
    const float g = std::fabs(Engine::Physics::Gravity().y);
    const float cosTheta = std::cos(theta);
    const float denominator = 2 * cosTheta * cosTheta * (distance * std::tan(theta) - heightDifference);
    // The denominator is positive only if a straight line at the throw angle passes above the
    // target. At 45 degrees and distance 10, a height of 10 or more fails and takes the fallback.
    if (distance > 0 && denominator > 0 && std::isfinite(denominator)) {
        const float v = std::sqrt(distance * distance * g / denominator);
        if (std::isfinite(v)) return {v * cosTheta, v * std::sin(theta), true};
    }
    Engine::Log::Warning("[Weapons] no throw reaches the target; thrown as on level ground");
    ThrowForce fallback = LevelGroundThrow(std::max(distance, MIN_THROW_DISTANCE), angleDegrees);
    fallback.exact = false;
    return fallback;
}

void ExplosionWeaponAction::InitInternal() {
    WeaponVisualData* visual = weaponVisualData.Get();
    _isHaveFakeProjectile = visual && visual->projectile;
    _fakeProjectile.Reset(_isHaveFakeProjectile ? visual->projectile->gameObject() : nullptr);
    _throwAngle = WeaponsStaticLib::ActionFor(weaponData.WeaponType()).throwAngle;
    ExpectShots([] { return GrenadePayload::Decl.Shape(); });
    // Shaped once and then written over by each throw.
    if (thrown.empty()) thrown = GrenadePayload::Decl.Shape();
}

void ExplosionWeaponAction::HideFakeProjectileForAWhile() {
    if (auto* fake = _fakeProjectile.Get()) fake->SetActive(false);
    RunOnTicker(ShowFakeProjectileLater());
}

// The references are copied before the wait, so nothing of the action is read after it, when it
// may be gone or hold another weapon.
Engine::Routine ExplosionWeaponAction::ShowFakeProjectileLater() {
    Engine::Ref<Engine::GameObject> fake = _fakeProjectile;
    Engine::Ref<WeaponVisualData> model = weaponVisualData;
    co_await Engine::WaitForSeconds{0.5};
    // The weapon may have changed meanwhile: a model back in the pool is left alone.
    if (auto* object = fake.Get(); object && model && model->InUse()) object->SetActive(true);
}

void ExplosionWeaponAction::DoMineActionInternal(int targetID) {
    Heroes::PlayerInBattle target = GetTarget(targetID);
    if (!target.transform) {
        // Still listed but its object is gone: nothing to throw at. Without an end the gate would stay
        // shut, and a thrown weapon has no target change to open it.
        Engine::Log::Warning("[Weapons] target " + std::to_string(targetID) + " is gone; no throw");
        EndAttackingWithDelay(0);
        return;
    }
    HideFakeProjectileForAWhile();
    Attack(target.transform->Position());
}

// Makes no grenade, since the thrower creates it through the network; only the hiding and the
// timing are repeated.
void ExplosionWeaponAction::NotMineShoot(int) {
    HideFakeProjectileForAWhile();
    EndAttackingWithDelay(weaponData.RateOfFire());
}

// Takes a place instead of a target, and shows the projectile again at once instead of after half
// a second.
void ExplosionWeaponAction::CheatAttack(const Vector3& position) {
    if (auto* fake = _fakeProjectile.Get()) fake->SetActive(false);
    Attack(position);
    if (auto* fake = _fakeProjectile.Get()) fake->SetActive(true);
}

void ExplosionWeaponAction::LaunchGrenade(const Net::ValueArray& payload) {
    WeaponVisualData* visual = weaponVisualData.Get();
    if (!visual) return;
    Engine::Transform* origin = visual->AttackStartPoint();
    Engine::GameObject* object = Net::Network::Get().Instantiate(visual->ProjectileName(), origin->Position(),
                                                                 origin->Rotation(), 0, payload);
    if (auto* grenade = object ? object->GetComponent<Explosion>() : nullptr) {
        grenade->SetWeaponAudioClips(visual->WeaponAudioClips());
        // Set on the object made here, after its creation, and not passed in the payload.
        grenade->DamageApplyer = MakeDamageApplyer();
    }
}

void ExplosionWeaponAction::Attack(const Vector3& target) {
    WeaponVisualData* visual = weaponVisualData.Get();
    if (visual) {
        const Vector3 origin = visual->AttackStartPoint()->Position();
        const Vector3 flat(target.x - origin.x, 0, target.z - origin.z);
        const ThrowForce force =
            CalculateThrowForce(Engine::Vec::Magnitude(flat), target.y - origin.y, _throwAngle);
        // Up goes before forward here, the reverse of their order in ThrowForce.
        Explosion::WriteGrenadeData(thrown, weaponData, myTeamData, Engine::Vec::Normalized(flat), AutoAim,
                                    visual->ExplosionTemplate(), force.up, force.forward);
        LaunchGrenade(thrown);
    }
    EndAttackingWithDelay(weaponData.RateOfFire());
}

// Ignores the target's height and always uses the level-ground speed. The minimum distance keeps
// that speed above zero when the target is right at the muzzle.
void GrenadeLauncherAction::Attack(const Vector3& target) {
    WeaponVisualData* visual = weaponVisualData.Get();
    if (!visual) {
        EndAttackingWithDelay(weaponData.RateOfFire());
        return;
    }
    const Vector3 origin = visual->AttackStartPoint()->Position();
    const Vector3 flat(target.x - origin.x, 0, target.z - origin.z);
    const ThrowForce force =
        LevelGroundThrow(std::max(Engine::Vec::Magnitude(flat), MIN_THROW_DISTANCE), _throwAngle);
    RunOnTicker(Volley(Explosion::GetGrenadeData(weaponData, myTeamData, Engine::Vec::Normalized(flat), false,
                                                 visual->ExplosionTemplate(), force.up, force.forward)));
}

// The payload is taken by value because the routine outlives the call that starts it. The action
// may be destroyed during a wait, so alive is checked before its members are used again. Four
// grenades leave at about 0, 0.2, 0.4 and 0.6 s, and the attack's end is asked for at 0.8 s, since
// the last one is followed by a wait too.
Engine::Routine GrenadeLauncherAction::Volley(Net::ValueArray payload) {
    const Engine::LifeWatch alive = Life().Watch();
    const int count = _projectileOnShoot;
    for (int i = 0; i < count; ++i) {
        if (!alive) co_return;
        LaunchGrenade(payload);
        co_await Engine::WaitForSeconds{0.2};
    }
    if (alive) EndAttackingWithDelay(weaponData.RateOfFire());
}

}  // namespace Quornix::Heroes

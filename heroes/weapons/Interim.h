#pragma once
// Interim forms of the weapon catalogue, the prop damage handler, the creature hook and the battle
// scene's effect call, kept to the names the weapons use. They give way to the full forms of the hero,
// game-data and battle code when those are merged; until then the weapons and their tests run on these.
#include <cstdint>
#include <list>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "battle/LevelModeControllerAbstract.h"
#include "battle/PlayerInBattle.h"
#include "heroes/DamageHandler.h"
#include "heroes/HeroGlobalData.h"
#include "heroes/HeroGlobalDataComponent.h"
#include "heroes/LifeObjDamageHandler.h"
#include "heroes/PlayerDamageHandler.h"
#include "heroes/Team.h"
#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/services/Event.h"

namespace Quornix::Net {
class NetworkView;
}

namespace Quornix::Heroes {

enum class WeaponAttackLogic : int {
    None = -1,
    HandGrenade = 0,
    GrenadeLouncher = 1,
    ShotGun = 2,
    Melee = 3,
    GenericGun = 4,
    Flamethrower = 5,
    ElectroCharge = 6,
    ElectroRailGun = 7,
    ElectroChain = 8,
    SuperGrenadeLouncher = 9,
    ProjectileLauncher = 10,
};
enum class DamageType : int { None = 0, Melee = 1, Explode = 2, Bullet = 3, Electro = 4, Flame = 5 };
// Travels as one byte everywhere (grenade payload item 0).
enum class GrenadeActivateTypes : std::uint8_t {
    Contact = 0,
    Timer = 1,
    ContactToHeroOrTimer = 2,
    None = 255
};

// A prop's handler: hits go to the prop's reaction, health is not touched; never initialised, so its
// team stays Standalone and both teams hit it.
class ObjectDamageHandler : public DamageHandler {
public:
    void DamageInternal(float& damage, int weaponId, const HeroGlobalData& source,
                        std::optional<Engine::Vector3> hitPosition) override;
    int HitsTaken() const { return hitsTaken; }

private:
    int hitsTaken = 0;
};

// A computer-controlled creature that weapons can hurt.
class AbstractMob : public Engine::Component {
public:
    virtual void Damage(float damageWeapon, int weaponID, const Engine::Vector3& applyPosition,
                        const HeroGlobalData& sourceDamage) = 0;
    virtual Heroes::Team GetTeam() const { return Heroes::Team::Mob; }
};

// One weapon's client row.
struct WeaponClient {
    std::string WeaponTemplate;
    WeaponAttackLogic AttackLogic = WeaponAttackLogic::None;
    Heroes::DamageType DamageType = Heroes::DamageType::None;
    GrenadeActivateTypes GrenadeActivateType = GrenadeActivateTypes::None;
    float GrenadePushForce = 7;
};

// One weapon's numbers at one level, with their defaults.
struct WeaponServer {
    int WeaponID = 1;
    int WeaponLevel = 1;
    float Damage = 10;
    float RateOfFire = 0;
    float WeaponDistance = 5;
    float TargetWidth = 0;
    float SpeedBoost = 1;
    float ExplosionActivateAfter = 3;
    float ExplosionTargetRadius = 0;
    float ExplosionDamageRadius = 5;
    float SubTargetDistance = 0;
    float SubTargetDamage = 0;
    float SubTargetDamageSpeed = 0;
    float BonusDamageBuildinTime = 0;
    float BonusDamageStep = 0;
    float BonusDamageMax = 0;
    float TrackingTime = 0;
};

class Weapon {
public:
    Weapon() = default;
    Weapon(std::optional<WeaponClient> client, WeaponServer server)
        : client(std::move(client)), server(server) {}
    int WeaponID() const { return server.WeaponID; }
    int WeaponLevel() const { return server.WeaponLevel; }
    float WeaponDamage() const { return server.Damage; }
    float RateOfFire() const { return server.RateOfFire; }
    float WeaponDistance() const { return server.WeaponDistance; }
    float TargetWidth() const { return server.TargetWidth; }
    float SpeedFactor() const { return server.SpeedBoost; }
    float ExplosionTargetRadius() const { return server.ExplosionTargetRadius; }
    float ExplosionDamageRadius() const { return server.ExplosionDamageRadius; }
    void SetExplosionDamageRadius(float value) { server.ExplosionDamageRadius = value; }
    float SubTargetDistance() const { return server.SubTargetDistance; }
    float SubTargetDamage() const { return server.SubTargetDamage; }
    float SubTargetDamageSpeed() const { return server.SubTargetDamageSpeed; }
    float BonusDamageBuildinTime() const { return server.BonusDamageBuildinTime; }
    float BonusDamageStep() const { return server.BonusDamageStep; }
    float BonusDamageMax() const { return server.BonusDamageMax; }
    float TrackingTime() const { return server.TrackingTime; }
    float ExplosionActivateAfter() const { return server.ExplosionActivateAfter; }
    std::string WeaponTemplate() const { return client ? client->WeaponTemplate : std::string(); }
    WeaponAttackLogic WeaponType() const { return client ? client->AttackLogic : WeaponAttackLogic::None; }
    GrenadeActivateTypes GrenadeActivateType() const {
        return client ? client->GrenadeActivateType : GrenadeActivateTypes::None;
    }
    float ExplosionExplosionForce() const { return client ? client->GrenadePushForce : 7.0f; }
    bool HasClientPart() const { return client.has_value(); }

private:
    std::optional<WeaponClient> client;
    WeaponServer server;
};

// The weapon catalogue: the client table compiled in, joined with per-level numbers.
class WeaponsStaticLib {
public:
    static constexpr int NO_WEAPON = -1997;
    static constexpr int WATER_DAMAGE = -100;

    static Weapon GetWeapon(int weaponID, int weaponLevel);
    static std::optional<WeaponClient> GetWeaponClientPart(int weaponID);
    static WeaponAttackLogic GetAttackLogicById(int weaponID);
    static Heroes::DamageType GetDamageTypeByWeaponID(int weaponID);
    static const std::map<int, WeaponClient>& ClientTable();
    // Per-level numbers of one weapon id, level rows in order of their level number.
    static void SetServerRows(int weaponID, std::vector<WeaponServer> rows);

    static bool IsWeaponExplode(WeaponAttackLogic logic);
    static bool IsWeaponShoot(WeaponAttackLogic logic);
    static bool IsWeaponElectric(WeaponAttackLogic logic);
    static bool IsWeaponBullet(WeaponAttackLogic logic);
    static bool IsWeaponMelee(int weaponID) {
        return GetAttackLogicById(weaponID) == WeaponAttackLogic::Melee;
    }
};

}  // namespace Quornix::Heroes

namespace Quornix::Battle {

// The battle scene's root: spreads effects to every client with "CreateParticleSystem".
class LevelController : public Engine::Component {
public:
    static LevelController* Instance();
    // Every client, the sender included, takes the effect from its pool at the position.
    void RPC_CreateParticleSystem(const std::string& path, const Engine::Vector3& position);
    int EffectsShown() const { return effectsShown; }

protected:
    void Awake() override;
    void Start() override;

private:
    int effectsShown = 0;
};

}  // namespace Quornix::Battle

#pragma once
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "backend/records/WeaponRecords.h"
#include "heroes/Weapon.h"
#include "heroes/WeaponBehaviourKinds.h"

namespace Quornix::Heroes {

// The client's weapon catalogue: joins the compiled-in client table, keyed by weapon id, with the
// backend's weapon records (ClientScriptId = weapon id + 1000). Holds no per-player state.
class WeaponsStaticLib {
public:
    using Guid = VantrelLab::Nivorn::Guid;
    using WeaponItem = std::shared_ptr<VantrelLab::Nivorn::Weapons::WeaponItemModel>;

    static constexpr int NO_WEAPON = -1997;
    static constexpr int WATER_DAMAGE = -100;
    // The offset between a weapon id and its backend script id.
    static constexpr int ScriptIdOffset = 1000;

    // The weapon as the catalogues know it now, kept per application: made anew only when the backend
    // item behind it changes, so a hit or a shot reads it without copying. Copy it to change it.
    static const Weapon& GetWeapon(int weaponID, int weaponLevel);
    static WeaponServer GetWeaponServer(int weaponID, int weaponLevel);
    static std::optional<WeaponClient> GetWeaponClientPart(int weaponID);
    // Empty (logged) for an id without a row.
    static std::string GetWeaponTemplate(int weaponID);
    static WeaponAttackLogic GetAttackLogicById(int weaponID);
    static DamageType GetDamageTypeByWeaponID(int weaponID);

    static WeaponActionChoice GetAction(int weaponID);
    static AimingSystemChoice GetAimingSystem(int weaponID);
    static WeaponActionChoice ActionFor(WeaponAttackLogic logic);
    static SightType SightFor(WeaponAttackLogic logic);

    static WeaponItem GetWeaponItem(int weaponID);
    static WeaponItem GetWeaponItem(const Guid& guid);
    // None (logged) without a backend item.
    static std::optional<VantrelLab::Nivorn::ClassCategory> GetWeaponCategory(int weaponID);
    static std::optional<VantrelLab::Nivorn::ClassCategory> GetWeaponCategory(const Guid& guid);
    static VantrelLab::Nivorn::RarityLevel GetRarity(const Guid& guid);
    static std::optional<int> GetWeaponDistance(int weaponID);
    static std::shared_ptr<VantrelLab::Nivorn::Weapons::TemporaryEffectItemModel> GetWeaponFirstTemporary(
        int weaponID);
    // The script id of the first weapon the hero may carry that is among `ownedWeapons`, or 0.
    static int GetFirstAvailableWeaponId(
        const Guid& characterGuid,
        const VantrelLab::Nivorn::RecordList<VantrelLab::Nivorn::Weapons::WeaponProfileRelation>&
            ownedWeapons);

    static bool IsWeaponExplode(WeaponAttackLogic logic);
    static bool IsWeaponExplode(int weaponID) { return IsWeaponExplode(GetAttackLogicById(weaponID)); }
    static bool IsWeaponShoot(WeaponAttackLogic logic);
    static bool IsWeaponElectric(WeaponAttackLogic logic);
    static bool IsWeaponElectric(int weaponID) { return IsWeaponElectric(GetAttackLogicById(weaponID)); }
    static bool IsWeaponMelee(int weaponID) {
        return GetAttackLogicById(weaponID) == WeaponAttackLogic::Melee;
    }
    static bool IsWeaponBullet(WeaponAttackLogic logic);
    static bool IsWeaponBullet(int weaponID) { return IsWeaponBullet(GetAttackLogicById(weaponID)); }
    static bool IsWeaponProjectile(WeaponAttackLogic logic) {
        return logic == WeaponAttackLogic::ProjectileLauncher;
    }
    static bool IsWeaponFlame(int weaponID) {
        return GetAttackLogicById(weaponID) == WeaponAttackLogic::Flamethrower;
    }

    // The client table, built once per application.
    static const std::map<int, WeaponClient>& _weaponVisualData();
    // The ids that reach the client table and the backend item for a given id.
    static int ClientTableId(int weaponID) {
        return weaponID > ScriptIdOffset ? weaponID - ScriptIdOffset : weaponID;
    }
    static int BackendScriptId(int weaponID) {
        return weaponID > ScriptIdOffset ? weaponID : weaponID + ScriptIdOffset;
    }
};

}  // namespace Quornix::Heroes

/*
 * Answers questions about a weapon id by joining two sources: a client table built in code, which
 * gives template, attack logic, damage type and grenade settings, and the backend's items, which
 * give the numbers per level. GetWeapon puts both into one Weapon and caches it by id and level.
 * Action, aiming system and sight follow from the attack logic, apart from the hold time, which
 * needs the backend. The table and the cache are application-wide state, and a lookup that finds
 * nothing answers with a fallback value rather than failing.
 */
#include "heroes/WeaponsStaticLib.h"

#include <cmath>
#include <utility>

#include "data/ServerData.h"
#include "data/decorators/ItemId.h"
#include "platform/engine/core/Application.h"
#include "platform/engine/core/Log.h"

namespace Quornix::Heroes {

namespace Nv = VantrelLab::Nivorn;
using L = WeaponAttackLogic;
using D = DamageType;
using G = GrenadeActivateTypes;

namespace {
// Filled in two passes within the constructor: add creates the rows, then grenade changes two
// fields of rows that exist, so a grenade call put above its add would find nothing.
struct WeaponTable {
    std::map<int, WeaponClient> rows;

    WeaponTable() {
        auto add = [this](WeaponID id, const char* path, L logic, D damage) {
            rows[static_cast<int>(id)] =
                WeaponClient{path, logic, damage, G::None, WeaponClient::DefaultPushForce};
        };
        add(WeaponID::GeneralGrenade, "Weapons/explode_handgrenade_generic_passive", L::HandGrenade,
            D::Explode);
        add(WeaponID::TNT, "Weapons/explode_handgrenade_TNT_passive", L::HandGrenade, D::Explode);
        add(WeaponID::ChickenBazooka, "Weapons/explode_grenadelauncher_chicken", L::GrenadeLouncher,
            D::Explode);
        add(WeaponID::IronHammer, "Weapons/melee_iron_hammer", L::Melee, D::Melee);
        add(WeaponID::Uzi, "Weapons/bullet_gun_uzi", L::GenericGun, D::Bullet);
        add(WeaponID::PlasmaGun, "Weapons/electro_thgun_plasma", L::ProjectileLauncher, D::Electro);
        add(WeaponID::HotDogGrenade, "Weapons/explode_handgrenade_grenade_passive", L::HandGrenade,
            D::Explode);
        add(WeaponID::GasGrenade, "Weapons/explode_handgrenade_gas_passive", L::HandGrenade, D::Explode);
        add(WeaponID::CanisterGrenade, "Weapons/explode_handgrenade_canister_passive", L::HandGrenade,
            D::Explode);
        add(WeaponID::ElectroStaffTriton, "Weapons/electro_staff_triton", L::ElectroChain, D::Electro);
        add(WeaponID::ElectroCosmoGun, "Weapons/electro_gun_cosmo", L::ElectroRailGun, D::Electro);
        add(WeaponID::ElectroPiranhaGun, "Weapons/electro_gun_piranha", L::ElectroChain, D::Electro);
        add(WeaponID::ElectroHand, "Weapons/electro_gun_hand", L::ElectroCharge, D::Electro);
        add(WeaponID::ElectroMagneticGun, "Weapons/electro_gun_magnetic", L::ProjectileLauncher, D::Explode);
        add(WeaponID::TennisBulletsGun, "Weapons/bullet_gun_tennisgun", L::GenericGun, D::Bullet);
        add(WeaponID::NailsBulletGun, "Weapons/bullet_gun_nailsgun", L::GenericGun, D::Bullet);
        add(WeaponID::SoundGun, "Weapons/bullet_thgun_audio", L::ProjectileLauncher, D::Explode);
        add(WeaponID::RealBigGun, "Weapons/bullet_gun_real_biggun", L::GenericGun, D::Bullet);
        add(WeaponID::MeatMiniGun, "Weapons/bullet_thgun_meat_minigun", L::GenericGun, D::Bullet);
        add(WeaponID::GoldShotgun, "Weapons/bullet_thgun_gold_shotgun", L::ShotGun, D::Bullet);
        add(WeaponID::HammerBuilding, "Weapons/melee_building_hammer", L::Melee, D::Melee);
        add(WeaponID::HammerCat, "Weapons/melee_cat_hammer", L::Melee, D::Melee);
        add(WeaponID::ElectroPlug, "Weapons/electro_staff_plug", L::ShotGun, D::Electro);
        add(WeaponID::HammerGuitare, "Weapons/melee_guitare", L::Melee, D::Melee);
        add(WeaponID::HammerOrcSword, "Weapons/melee_orc_sword", L::Melee, D::Melee);
        add(WeaponID::Chainsaw, "Weapons/melee_chainsaw", L::Melee, D::Melee);
        add(WeaponID::HammerUnicorn, "Weapons/melee_unicorn", L::Melee, D::Melee);
        add(WeaponID::LauncherSuperRocket, "Weapons/explode_grenadelauncher_superRocketlauncher",
            L::SuperGrenadeLouncher, D::Explode);
        add(WeaponID::LauncherIce, "Weapons/LauncherIce_patron", L::GrenadeLouncher, D::Explode);
        add(WeaponID::LauncherRocket, "Weapons/explode_grenadelauncher_genericRocketlauncher",
            L::GrenadeLouncher, D::Explode);
        add(WeaponID::LauncherSkunky, "Weapons/explode_grenadelauncher_skunkyRocketlauncher",
            L::GrenadeLouncher, D::Explode);
        add(WeaponID::AngryBomb, "Weapons/AngryBomb", L::HandGrenade, D::Explode);
        add(WeaponID::GrenadeMicrobe, "Weapons/explode_handgrenade_microbe_passive", L::HandGrenade,
            D::Explode);
        add(WeaponID::GreandeDeFish, "Weapons/explode_handgrenade_fish_passive", L::HandGrenade, D::Explode);
        add(WeaponID::EpicSword, "Weapons/melee_epic_sword", L::Melee, D::Melee);
        add(WeaponID::TrophyGun, "Weapons/electro_thgun_trophy", L::ProjectileLauncher, D::Explode);
        add(WeaponID::MeleeScythe, "Weapons/melee_scythe", L::Melee, D::Melee);
        add(WeaponID::DoubleBarrelGun, "Weapons/bullet_gun_doublebarrel", L::ShotGun, D::Bullet);
        add(WeaponID::SuperBlaster, "Weapons/bullet_gun_superBlaster", L::GenericGun, D::Bullet);
        add(WeaponID::JimmyBlaster, "Weapons/electro_gun_jimmy_blaster", L::GenericGun, D::Electro);
        add(WeaponID::MouseTNT, "Ulta/CubomouseTNT", L::HandGrenade, D::Explode);
        add(WeaponID::CubodatorExplosion, "", L::HandGrenade, D::Explode);
        add(WeaponID::DeadpulCleaver, "Ulta/Deadpool/deadpool_weapon", L::Melee, D::Melee);
        add(WeaponID::TerminatorMinigun, "Ulta/Terminator/big_minigun", L::ShotGun, D::Bullet);
        add(WeaponID::MarioRise, "", L::GenericGun, D::Explode);
        add(WeaponID::FinUltaAttack, "", L::Melee, D::Explode);
        add(WeaponID::CatSpinyBall, "", L::GenericGun, D::Explode);
        add(WeaponID::CthulhuShark, "Ulta/Cthulhu/Shark", L::GenericGun, D::Melee);
        add(WeaponID::DefaultMelee, "", L::Melee, D::Melee);
        add(WeaponID::DefaultElectric, "", L::ElectroChain, D::Electro);

        // Looks the row up with find, since rows[] would quietly create an empty row for a
        // mistaken id. A missing row is logged and skipped, and the rest of the table still gets
        // built.
        auto grenade = [this](WeaponID id, G activation, float force) {
            const auto row = rows.find(static_cast<int>(id));
            if (row == rows.end()) {
                Engine::Log::Error("[WeaponsStaticLib] Grenade parameters for a weapon without a row: " +
                                   std::to_string(static_cast<int>(id)));
                return;
            }
            row->second.GrenadeActivateType = activation;
            row->second.GrenadePushForce = force;
        };
        // Each HandGrenade, GrenadeLouncher and SuperGrenadeLouncher row has a call here; a new
        // row of these kinds without one would keep activation None and force 7.
        grenade(WeaponID::AngryBomb, G::Timer, 10);
        grenade(WeaponID::ChickenBazooka, G::Contact, 10);
        grenade(WeaponID::GasGrenade, G::Contact, 0);
        grenade(WeaponID::GeneralGrenade, G::Contact, 7);
        grenade(WeaponID::GreandeDeFish, G::Contact, 0);
        grenade(WeaponID::GrenadeMicrobe, G::Contact, 0);
        grenade(WeaponID::HotDogGrenade, G::Contact, 0);
        grenade(WeaponID::LauncherIce, G::Contact, 10);
        grenade(WeaponID::LauncherRocket, G::Contact, 10);
        grenade(WeaponID::LauncherSkunky, G::Contact, 10);
        grenade(WeaponID::LauncherSuperRocket, G::Contact, 10);
        grenade(WeaponID::CanisterGrenade, G::Contact, 10);
        grenade(WeaponID::TNT, G::ContactToHeroOrTimer, 10);
        grenade(WeaponID::MouseTNT, G::Timer, 10);
        grenade(WeaponID::CubodatorExplosion, G::Contact, 10);
    }
};

// The weapons asked for, by id and level, with the backend item each was made from.
struct WeaponCache {
    // Keyed by the id and level asked for, not by those found. Entries are overwritten but never
    // erased, and a std::map doesn't move its nodes, so references from GetWeapon stay valid while
    // the cache lives.
    std::map<std::pair<int, int>, Weapon> weapons;
};

// The table lookups by id go through here, so the ClientTableId mapping is applied in one place.
// The pointer leads into the table itself, whose rows don't change after construction; null means
// no row.
const WeaponClient* FindRow(int weaponID) {
    const auto& rows = WeaponsStaticLib::_weaponVisualData();
    const auto row = rows.find(WeaponsStaticLib::ClientTableId(weaponID));
    return row != rows.end() ? &row->second : nullptr;
}
}  // namespace

const std::map<int, WeaponClient>& WeaponsStaticLib::_weaponVisualData() {
    return Engine::AppStatic<WeaponTable>::Get().rows;
}

std::optional<WeaponClient> WeaponsStaticLib::GetWeaponClientPart(int weaponID) {
    if (const WeaponClient* row = FindRow(weaponID)) return *row;
    return std::nullopt;
}

// Unlike the attack logic and damage type lookups, which give None in silence, a missing row is
// logged here.
std::string WeaponsStaticLib::GetWeaponTemplate(int weaponID) {
    if (const WeaponClient* row = FindRow(weaponID)) return row->WeaponTemplate;
    Engine::Log::Error("[WeaponsStaticLib] No client row for weapon " + std::to_string(weaponID));
    return {};
}

WeaponAttackLogic WeaponsStaticLib::GetAttackLogicById(int weaponID) {
    const WeaponClient* row = FindRow(weaponID);
    return row ? row->AttackLogic : WeaponAttackLogic::None;
}

DamageType WeaponsStaticLib::GetDamageTypeByWeaponID(int weaponID) {
    const WeaponClient* row = FindRow(weaponID);
    return row ? row->DamageType : DamageType::None;
}

// Null both when the backend has no such item and when the item found is of another type, since
// the cast passes null on.
WeaponsStaticLib::WeaponItem WeaponsStaticLib::GetWeaponItem(int weaponID) {
    return std::dynamic_pointer_cast<Nv::Weapons::WeaponItemModel>(
        Data::ServerData::GetItemModel(Data::ItemType::Weapon, BackendScriptId(weaponID)));
}

WeaponsStaticLib::WeaponItem WeaponsStaticLib::GetWeaponItem(const Guid& guid) {
    return std::dynamic_pointer_cast<Nv::Weapons::WeaponItemModel>(
        Data::ServerData::GetItemModel(Data::ItemType::Weapon, guid));
}

// Fills the numbers in stages. Without an item all defaults stand, WeaponId 1 included; with an
// item but no row for the level, only Item and WeaponId are set; with both, the rest follows. So a
// known weapon asked for at a missing level reports Damage 10 and WeaponLevel 1, not the level
// asked for.
WeaponServer WeaponsStaticLib::GetWeaponServer(int weaponID, int weaponLevel) {
    WeaponServer server;
    const WeaponItem item = GetWeaponItem(weaponID);
    if (!item) return server;
    server.Item = item;
    // Searched by LevelNumber rather than indexed, so neither order nor gaps matter; null rows are
    // passed over and the first match wins.
    if (item->Levels)
        for (const auto& row : *item->Levels)
            if (row && row->LevelNumber == weaponLevel) {
                server.LevelRow = row;
                break;
            }
    // The script id is the weapon id raised by ScriptIdOffset, so taking that off gives back the
    // id: offset + 12 gives 12. A script id that isn't a number falls back to 1.
    const auto scriptId = Data::ItemId::ToNumber(item->ClientScriptId);
    server.WeaponId = scriptId ? *scriptId - ScriptIdOffset : 1;
    // The item's own fields are read only past this point, so without a level row even numbers
    // that don't depend on the level, such as Distance, stay at their defaults.
    if (!server.LevelRow) return server;
    const auto& row = *server.LevelRow;
    server.WeaponLevel = row.LevelNumber;
    server.Damage = row.Damage;
    server.SubTargetDamage = row.SubTargetDamage;
    server.RateOfFire = item->FireRate;
    server.WeaponDistance = item->Distance;
    server.TargetWidth = item->TargetWidth;
    server.SpeedBoost = item->SpeedBoost;
    server.ExplosionActivateAfter = item->ExplosionTimer;
    server.ExplosionTargetRadius = item->ExplosionTargetRadius;
    server.ExplosionDamageRadius = item->ExplosionDamageRadius;
    server.SubTargetDistance = item->SubTargetDistance;
    server.SubTargetDamageSpeed = item->SubTargetFireRate;
    server.BonusDamageBuildinTime = item->BonusDamageBuildInTime;
    server.BonusDamageStep = item->BonusDamageStep;
    server.BonusDamageMax = item->BonusDamageMax;
    server.TrackingTime = item->TrackingTime;
    server.GripType = item->Grip;
    server.Category = item->Category;
    return server;
}

// Keeps one Weapon per id and level and rebuilds it when the backend item is a different object
// from the one it was made from. The reference stays usable, but a later call may overwrite the
// Weapon behind it, so a caller that needs steady values should copy.
const Weapon& WeaponsStaticLib::GetWeapon(int weaponID, int weaponLevel) {
    auto& weapons = Engine::AppStatic<WeaponCache>::Get().weapons;
    const WeaponItem item = GetWeaponItem(weaponID);
    // try_emplace leaves an existing entry alone and otherwise puts in a default Weapon. That
    // default has no Item, so for a weapon unknown to the backend the item comparison alone would
    // see no change; the added flag makes sure its client row is still filled in.
    auto [it, added] = weapons.try_emplace({weaponID, weaponLevel});
    // The client rows never change; the backend's items do when a catalogue loads anew.
    if (added || it->second.ServerPart().Item != item)
        it->second = Weapon(GetWeaponClientPart(weaponID), GetWeaponServer(weaponID, weaponLevel));
    return it->second;
}

WeaponActionChoice WeaponsStaticLib::ActionFor(WeaponAttackLogic logic) {
    switch (logic) {
        case L::ShotGun:
            return {WeaponActionType::ShotGunAction};
        case L::Melee:
            return {WeaponActionType::MeleeAction};
        case L::GenericGun:
            return {WeaponActionType::BaseGunAction};
        case L::ElectroCharge:
            return {WeaponActionType::ElectroChargeAction};
        case L::ElectroRailGun:
            return {WeaponActionType::ElectroRailGunAction};
        case L::ElectroChain:
            return {WeaponActionType::ElectroChainAction};
        // Four projectiles per shot at 60 degrees; the thrown and launched kinds below keep the
        // default of one, at 45 and 30.
        case L::SuperGrenadeLouncher:
            return {WeaponActionType::GrenadeLauncherAction, 60, 4};
        case L::ProjectileLauncher:
            return {WeaponActionType::ProjectileLauncherAction};
        case L::HandGrenade:
            return {WeaponActionType::ExplosionWeaponAction, 45};
        case L::GrenadeLouncher:
            return {WeaponActionType::ExplosionWeaponAction, 30};
        // None and Flamethrower end here: the explosion action with a throw angle of 0.
        default:
            return {WeaponActionType::ExplosionWeaponAction};
    }
}

WeaponActionChoice WeaponsStaticLib::GetAction(int weaponID) {
    return ActionFor(GetAttackLogicById(weaponID));
}

AimingSystemChoice WeaponsStaticLib::GetAimingSystem(int weaponID) {
    // The rail gun has to be tested first, as it also counts as electric and would otherwise get
    // the ElectroAimingSystem. The three groups after it share no logic, so their order is free.
    // Melee, Flamethrower and None fall through to melee aiming, and None also stands for an id
    // without a row.
    const WeaponAttackLogic logic = GetAttackLogicById(weaponID);
    // The tracking time belongs to the item, so level row 0 serves every level.
    if (logic == L::ElectroRailGun)
        return {AimingSystemType::AccumulationAimingSystem, GetWeapon(weaponID, 0).TrackingTime()};
    if (IsWeaponExplode(logic)) return {AimingSystemType::GrenadeAimingSystem};
    if (IsWeaponShoot(logic)) return {AimingSystemType::GunAimingSystem};
    if (IsWeaponElectric(logic)) return {AimingSystemType::ElectroAimingSystem};
    return {AimingSystemType::MeleeAimingSystem};
}

// Shooting and electric logics share the gun sight; Melee, Flamethrower and None get no sight. The
// rail gun needs no special case here, unlike in GetAimingSystem.
SightType WeaponsStaticLib::SightFor(WeaponAttackLogic logic) {
    if (IsWeaponExplode(logic)) return SightType::GrenadeDisc;
    if (IsWeaponShoot(logic) || IsWeaponElectric(logic)) return SightType::GunSight;
    return SightType::None;
}

std::optional<Nv::ClassCategory> WeaponsStaticLib::GetWeaponCategory(int weaponID) {
    if (const WeaponItem item = GetWeaponItem(weaponID)) return item->Category;
    Engine::Log::Error("[WeaponsStaticLib] GetWeaponCategory: no backend item for weapon " +
                       std::to_string(weaponID));
    return std::nullopt;
}

std::optional<Nv::ClassCategory> WeaponsStaticLib::GetWeaponCategory(const Guid& guid) {
    if (const WeaponItem item = GetWeaponItem(guid)) return item->Category;
    Engine::Log::Error("[WeaponsStaticLib] GetWeaponCategory: no backend item " + guid.ToString());
    return std::nullopt;
}

Nv::RarityLevel WeaponsStaticLib::GetRarity(const Guid& guid) {
    return Data::ServerData::GetRarityByGuid(Data::ItemType::Weapon, guid);
}

std::optional<int> WeaponsStaticLib::GetWeaponDistance(int weaponID) {
    // The fraction is cut off, not rounded: 7.9 gives 7.
    if (const WeaponItem item = GetWeaponItem(weaponID)) return static_cast<int>(std::trunc(item->Distance));
    Engine::Log::Error("[WeaponsStaticLib] GetWeaponDistance: no backend item for weapon " +
                       std::to_string(weaponID));
    return std::nullopt;
}

std::shared_ptr<Nv::Weapons::TemporaryEffectItemModel> WeaponsStaticLib::GetWeaponFirstTemporary(
    int weaponID) {
    const WeaponItem item = GetWeaponItem(weaponID);
    if (!item || !item->TemporaryEffect || item->TemporaryEffect->empty()) return nullptr;
    return item->TemporaryEffect->front();
}

// Walks the character's allowed weapons in their order and settles on the first one also owned, so
// the allowed list sets the priority: with A, B allowed and B, A owned, A is chosen. No list, no
// match or a script id that isn't a number all give 0.
int WeaponsStaticLib::GetFirstAvailableWeaponId(
    const Guid& characterGuid, const Nv::RecordList<Nv::Weapons::WeaponProfileRelation>& ownedWeapons) {
    const auto allowed = Data::ServerData::Characters().GetAvailableWeapons(characterGuid);
    if (!allowed || !*allowed) return 0;
    for (const auto& relation : **allowed) {
        if (!relation) continue;
        for (const auto& owned : ownedWeapons) {
            if (!owned || owned->ItemId != relation->WeaponId) continue;
            // The item attached to the ownership record is used when present, else it is looked up
            // by guid. The search ends at this match even when no item or number comes of it.
            const auto item = owned->Item ? owned->Item : GetWeaponItem(owned->ItemId);
            return item ? Data::ItemId::ToNumber(item->ClientScriptId).value_or(0) : 0;
        }
    }
    return 0;
}

// This group, the shoot group and the electric group don't overlap, and Melee, Flamethrower and
// None are in none of them. A new logic left out of all three gets melee aiming and no sight.
bool WeaponsStaticLib::IsWeaponExplode(WeaponAttackLogic logic) {
    return logic == L::HandGrenade || logic == L::GrenadeLouncher || logic == L::SuperGrenadeLouncher;
}
bool WeaponsStaticLib::IsWeaponShoot(WeaponAttackLogic logic) {
    return logic == L::ShotGun || logic == L::GenericGun || logic == L::ProjectileLauncher;
}
bool WeaponsStaticLib::IsWeaponElectric(WeaponAttackLogic logic) {
    return logic == L::ElectroCharge || logic == L::ElectroRailGun || logic == L::ElectroChain;
}
// Narrower than IsWeaponShoot: a ProjectileLauncher shoots but isn't a bullet weapon.
bool WeaponsStaticLib::IsWeaponBullet(WeaponAttackLogic logic) {
    return logic == L::ShotGun || logic == L::GenericGun;
}

}  // namespace Quornix::Heroes

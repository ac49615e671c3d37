#include "heroes/weapons/Interim.h"

#include <algorithm>
#include <cmath>

#include "foundation/pools/LocalObjectPool.h"
#include "platform/engine/Application.h"
#include "platform/engine/Log.h"
#include "platform/net/ByteReader.h"
#include "platform/net/ByteWriter.h"
#include "platform/net/Network.h"
#include "platform/net/NetworkClient.h"
#include "platform/net/NetworkView.h"

namespace Quornix::Heroes {

using Engine::Vector3;

void ObjectDamageHandler::DamageInternal(float& damage, int, const HeroGlobalData&, std::optional<Vector3>) {
    damage = std::ceil(damage);
    if (damage <= 0) return;
    ++hitsTaken;
    OnDamage.Invoke();
}

namespace {

struct ServerRows {
    std::map<int, std::vector<WeaponServer>> rows;
};

using L = WeaponAttackLogic;
using D = Heroes::DamageType;
using G = GrenadeActivateTypes;

std::map<int, WeaponClient> BuildClientTable() {
    return {
        {1,
         {"Weapons/explode_handgrenade_generic_passive", L::HandGrenade, D::Explode, G::Contact,
          7}},  // GeneralGrenade
        {2,
         {"Weapons/explode_handgrenade_TNT_passive", L::HandGrenade, D::Explode, G::ContactToHeroOrTimer,
          10}},  // TNT
        {3,
         {"Weapons/explode_grenadelauncher_chicken", L::GrenadeLouncher, D::Explode, G::Contact,
          10}},                                                                 // ChickenBazooka
        {4, {"Weapons/melee_iron_hammer", L::Melee, D::Melee, G::None, 7}},     // IronHammer
        {5, {"Weapons/bullet_gun_uzi", L::GenericGun, D::Bullet, G::None, 7}},  // Uzi
        {6, {"Weapons/electro_thgun_plasma", L::ProjectileLauncher, D::Electro, G::None, 7}},  // PlasmaGun
        {7,
         {"Weapons/explode_handgrenade_grenade_passive", L::HandGrenade, D::Explode, G::Contact,
          0}},  // HotDogGrenade
        {8,
         {"Weapons/explode_handgrenade_gas_passive", L::HandGrenade, D::Explode, G::Contact,
          0}},  // GasGrenade
        {9,
         {"Weapons/explode_handgrenade_canister_passive", L::HandGrenade, D::Explode, G::Contact,
          10}},  // CanisterGrenade
        {12,
         {"Weapons/electro_staff_triton", L::ElectroChain, D::Electro, G::None, 7}},     // ElectroStaffTriton
        {13, {"Weapons/electro_gun_cosmo", L::ElectroRailGun, D::Electro, G::None, 7}},  // ElectroCosmoGun
        {14, {"Weapons/electro_gun_piranha", L::ElectroChain, D::Electro, G::None, 7}},  // ElectroPiranhaGun
        {15, {"Weapons/electro_gun_hand", L::ElectroCharge, D::Electro, G::None, 7}},    // ElectroHand
        {16,
         {"Weapons/electro_gun_magnetic", L::ProjectileLauncher, D::Explode, G::None,
          7}},                                                                         // ElectroMagneticGun
        {17, {"Weapons/bullet_gun_tennisgun", L::GenericGun, D::Bullet, G::None, 7}},  // TennisBulletsGun
        {18, {"Weapons/bullet_gun_nailsgun", L::GenericGun, D::Bullet, G::None, 7}},   // NailsBulletGun
        {19, {"Weapons/bullet_thgun_audio", L::ProjectileLauncher, D::Explode, G::None, 7}},  // SoundGun
        {20, {"Weapons/bullet_gun_real_biggun", L::GenericGun, D::Bullet, G::None, 7}},       // RealBigGun
        {21, {"Weapons/bullet_thgun_meat_minigun", L::GenericGun, D::Bullet, G::None, 7}},    // MeatMiniGun
        {22, {"Weapons/bullet_thgun_gold_shotgun", L::ShotGun, D::Bullet, G::None, 7}},       // GoldShotgun
        {23, {"Weapons/melee_building_hammer", L::Melee, D::Melee, G::None, 7}},   // HammerBuilding
        {24, {"Weapons/melee_cat_hammer", L::Melee, D::Melee, G::None, 7}},        // HammerCat
        {25, {"Weapons/electro_staff_plug", L::ShotGun, D::Electro, G::None, 7}},  // ElectroPlug
        {26, {"Weapons/melee_guitare", L::Melee, D::Melee, G::None, 7}},           // HammerGuitare
        {27, {"Weapons/melee_orc_sword", L::Melee, D::Melee, G::None, 7}},         // HammerOrcSword
        {28, {"Weapons/melee_chainsaw", L::Melee, D::Melee, G::None, 7}},          // Chainsaw
        {29, {"Weapons/melee_unicorn", L::Melee, D::Melee, G::None, 7}},           // HammerUnicorn
        {30,
         {"Weapons/explode_grenadelauncher_superRocketlauncher", L::SuperGrenadeLouncher, D::Explode,
          G::Contact, 10}},  // LauncherSuperRocket
        {32, {"Weapons/LauncherIce_patron", L::GrenadeLouncher, D::Explode, G::Contact, 10}},  // LauncherIce
        {33,
         {"Weapons/explode_grenadelauncher_genericRocketlauncher", L::GrenadeLouncher, D::Explode, G::Contact,
          10}},  // LauncherRocket
        {34,
         {"Weapons/explode_grenadelauncher_skunkyRocketlauncher", L::GrenadeLouncher, D::Explode, G::Contact,
          10}},                                                                 // LauncherSkunky
        {35, {"Weapons/AngryBomb", L::HandGrenade, D::Explode, G::Timer, 10}},  // AngryBomb
        {37,
         {"Weapons/explode_handgrenade_microbe_passive", L::HandGrenade, D::Explode, G::Contact,
          0}},  // GrenadeMicrobe
        {38,
         {"Weapons/explode_handgrenade_fish_passive", L::HandGrenade, D::Explode, G::Contact,
          0}},                                                               // GreandeDeFish
        {39, {"Weapons/melee_epic_sword", L::Melee, D::Melee, G::None, 7}},  // EpicSword
        {40, {"Weapons/electro_thgun_trophy", L::ProjectileLauncher, D::Explode, G::None, 7}},  // TrophyGun
        {41, {"Weapons/melee_scythe", L::Melee, D::Melee, G::None, 7}},                         // MeleeScythe
        {42, {"Weapons/bullet_gun_doublebarrel", L::ShotGun, D::Bullet, G::None, 7}},     // DoubleBarrelGun
        {43, {"Weapons/bullet_gun_superBlaster", L::GenericGun, D::Bullet, G::None, 7}},  // SuperBlaster
        {44, {"Weapons/electro_gun_jimmy_blaster", L::GenericGun, D::Electro, G::None, 7}},  // JimmyBlaster
        {143, {"Ulta/CubomouseTNT", L::HandGrenade, D::Explode, G::Timer, 10}},              // MouseTNT
        {144, {"", L::HandGrenade, D::Explode, G::Contact, 10}},                    // CubodatorExplosion
        {148, {"Ulta/Deadpool/deadpool_weapon", L::Melee, D::Melee, G::None, 7}},   // DeadpulCleaver
        {149, {"Ulta/Terminator/big_minigun", L::ShotGun, D::Bullet, G::None, 7}},  // TerminatorMinigun
        {153, {"", L::GenericGun, D::Explode, G::None, 7}},                         // MarioRise
        {154, {"", L::Melee, D::Explode, G::None, 7}},                              // FinUltaAttack
        {155, {"", L::GenericGun, D::Explode, G::None, 7}},                         // CatSpinyBall
        {156, {"Ulta/Cthulhu/Shark", L::GenericGun, D::Melee, G::None, 7}},         // CthulhuShark
        {1000, {"", L::Melee, D::Melee, G::None, 7}},                               // DefaultMelee
        {1003, {"", L::ElectroChain, D::Electro, G::None, 7}},                      // DefaultElectric
    };
}

struct ClientTableHolder {
    std::map<int, WeaponClient> table = BuildClientTable();
};

}  // namespace

const std::map<int, WeaponClient>& WeaponsStaticLib::ClientTable() {
    return Engine::AppStatic<ClientTableHolder>::Get().table;
}

std::optional<WeaponClient> WeaponsStaticLib::GetWeaponClientPart(int weaponID) {
    if (weaponID > 1000) weaponID -= 1000;
    const auto& table = ClientTable();
    auto it = table.find(weaponID);
    if (it == table.end()) return std::nullopt;
    return it->second;
}

WeaponAttackLogic WeaponsStaticLib::GetAttackLogicById(int weaponID) {
    auto row = GetWeaponClientPart(weaponID);
    return row ? row->AttackLogic : WeaponAttackLogic::None;
}

Heroes::DamageType WeaponsStaticLib::GetDamageTypeByWeaponID(int weaponID) {
    auto row = GetWeaponClientPart(weaponID);
    return row ? row->DamageType : Heroes::DamageType::None;
}

void WeaponsStaticLib::SetServerRows(int weaponID, std::vector<WeaponServer> rows) {
    Engine::AppStatic<ServerRows>::Get().rows[weaponID] = std::move(rows);
}

Weapon WeaponsStaticLib::GetWeapon(int weaponID, int weaponLevel) {
    WeaponServer server;
    const int id = weaponID > 1000 ? weaponID - 1000 : weaponID;
    auto& all = Engine::AppStatic<ServerRows>::Get().rows;
    if (auto it = all.find(id); it != all.end()) {
        server.WeaponID = id;
        auto row = std::find_if(it->second.begin(), it->second.end(),
                                [&](const WeaponServer& s) { return s.WeaponLevel == weaponLevel; });
        if (row != it->second.end()) server = *row;
    }
    return Weapon(GetWeaponClientPart(weaponID), server);
}

bool WeaponsStaticLib::IsWeaponExplode(WeaponAttackLogic l) {
    return l == L::HandGrenade || l == L::GrenadeLouncher || l == L::SuperGrenadeLouncher;
}
bool WeaponsStaticLib::IsWeaponShoot(WeaponAttackLogic l) {
    return l == L::ShotGun || l == L::GenericGun || l == L::ProjectileLauncher;
}
bool WeaponsStaticLib::IsWeaponElectric(WeaponAttackLogic l) {
    return l == L::ElectroCharge || l == L::ElectroRailGun || l == L::ElectroChain;
}
bool WeaponsStaticLib::IsWeaponBullet(WeaponAttackLogic l) {
    return l == L::ShotGun || l == L::GenericGun;
}

}  // namespace Quornix::Heroes

namespace Quornix::Battle {

namespace {
struct LevelSlot {
    Engine::Ref<LevelController> instance;
};
}  // namespace

LevelController* LevelController::Instance() {
    auto* slot = Engine::AppStatic<LevelSlot>::Find();
    return slot ? slot->instance.Get() : nullptr;
}

void LevelController::Awake() {
    Engine::AppStatic<LevelSlot>::Get().instance.Reset(this);
}

void LevelController::Start() {
    auto* view = GetComponent<Net::NetworkView>();
    if (!view) return;
    view->RegisterRpc(
        this, "CreateParticleSystem", [this](const Net::ValueArray& a, const Net::MessageInfo&) {
            auto path = Net::NetworkView::Arg<std::string>(a, 0);
            auto position = Net::NetworkView::Arg<glm::vec3>(a, 1);
            if (!path || !position) return;
            ++effectsShown;
            Foundation::LocalObjectPool::GetObjectFromPool(*path, *position, Engine::Quat::Identity(), 0);
        });
}

void LevelController::RPC_CreateParticleSystem(const std::string& path, const Engine::Vector3& position) {
    if (auto* view = GetComponent<Net::NetworkView>())
        view->RPC("CreateParticleSystem", Net::RpcTarget::All,
                  {Net::Value(path), Net::Value(glm::vec3(position))});
}

}  // namespace Quornix::Battle

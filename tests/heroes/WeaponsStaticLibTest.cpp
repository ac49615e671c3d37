/*
 * Checks the weapon lookups by id: the client table's rows, the mapping between client and backend
 * ids, the server numbers with their defaults, and the action, aiming and sight chosen by attack
 * logic. The fixture writes three catalogue items into the preferences and runs the weapons loader
 * over them, so the catalogue is in place before a test body starts. The tests then call static
 * functions that take no catalogue argument, which makes that load a precondition for the item
 * lookups. Most checks are tables of cases, with the weapon id or logic added to the failure text.
 */
#include <gtest/gtest.h>

#include "backend/records/Records.h"
#include "data/ServerData.h"
#include "foundation/start/CoroutineTicker.h"
#include "heroes/WeaponsStaticLib.h"
#include "platform/engine/core/Application.h"

namespace Quornix::Testing {

using namespace Quornix::Heroes;
namespace Nv = VantrelLab::Nivorn;
using L = WeaponAttackLogic;

class WeaponsStaticLibTest : public ::testing::Test {
protected:
    WeaponsStaticLibTest() : scope(app) {
        app.GetLog().StartCapture();
        // Uzi (script id 1005) with level rows 0..5, the rail gun 1013, and an item named "007".
        auto uzi = Item("1005", 1);
        // These numbers differ from the defaults the server part test expects (rate 0, distance 5,
        // width 0, speed 1), so a fallback cannot pass for the item's own data.
        uzi->FireRate = 0.5f;
        uzi->Distance = 7.9f;
        uzi->TargetWidth = 2;
        uzi->SpeedBoost = 0.9f;
        uzi->Rarity = Nv::RarityLevel::Middle;
        uzi->Grip = Nv::Grip::OnehandFirearms;
        uzi->Category = Nv::ClassCategory::Firearm;
        // Levels is empty until emplace; the push_back calls through the arrow need the list to
        // exist.
        uzi->Levels.emplace();
        for (int level = 0; level <= 5; ++level) {
            auto row = std::make_shared<Nv::Weapons::WeaponLevelModel>();
            row->LevelNumber = level;
            // Damage and power carry the level, so a result shows which row was picked: level 3
            // gives damage 23 and power 103.
            row->Damage = 20.0f + static_cast<float>(level);
            row->PowerLevel = 100 + level;
            uzi->Levels->push_back(row);
        }
        auto rail = Item("1013", 2);
        rail->TrackingTime = 1;
        rail->Levels.emplace();
        rail->Levels->push_back(std::make_shared<Nv::Weapons::WeaponLevelModel>());
        // A script id that is not a number: the load has to cope with it and still deliver the
        // other two items.
        auto text = Item("oops", 3);
        text->Levels.emplace();
        text->Levels->push_back(std::make_shared<Nv::Weapons::WeaponLevelModel>());
        Nv::RecordList<Nv::Weapons::WeaponItemModel> items{uzi, rail, text};
        // The list holds shared pointers, so back() is the same object as text, and this sets the
        // level number of its single row.
        items.back()->Levels->front()->LevelNumber = 0;
        SetWeapons(items);
    }
    // The guid argument must be a single digit: the literal's last group has eleven zeros and a
    // GUID needs twelve digits there. A longer number would make Parse fail, and its result is
    // dereferenced unchecked.
    static std::shared_ptr<Nv::Weapons::WeaponItemModel> Item(const char* scriptId, int guid) {
        auto item = std::make_shared<Nv::Weapons::WeaponItemModel>();
        item->ClientScriptId = scriptId;
        item->Id = *Nv::Guid::Parse("00000000-0000-0000-0000-00000000000" + std::to_string(guid));
        return item;
    }
    // Replaces the cached weapon catalogue and loads it. Both preference keys must be written
    // before the loader starts, since it reads them from there.
    static void SetWeapons(const Nv::RecordList<Nv::Weapons::WeaponItemModel>& items) {
        // The loader's array comes from a reply; here from the cache path the loader reads at start-up.
        auto& prefs = Quornix::Engine::Preferences::Current();
        prefs.SetString(Nv::Weapons::WeaponItemModel::FullName, Nv::WriteJson(items));
        prefs.SetString(std::string(Nv::Weapons::WeaponItemModel::FullName) + "Version", "9.9");
        // Nothing ticks the coroutine afterwards, so the tests rely on the load finishing within
        // this call.
        Quornix::Foundation::CoroutineTicker::Ensure().StartCoroutine(
            Quornix::Data::ServerData::WeaponsLoader().LoadData());
    }

    // Declared before the scope that takes it: members are built in this order and destroyed in
    // reverse, so the scope never outlives its application.
    Quornix::Engine::Application app;
    Quornix::Engine::Application::Scope scope;
};

TEST_F(WeaponsStaticLibTest, ClientTableHasItsRowsAndGrenadeParameters) {
    // Pins the size of the client table; adding or removing a row means changing this number too.
    EXPECT_EQ(WeaponsStaticLib::_weaponVisualData().size(), 50u);
    struct Case {
        int id;
        GrenadeActivateTypes activation;
        float force;
    };
    // Ids 5 and 1000 are not grenades: they show the values a row has without grenade parameters,
    // no activation and a force of 7.
    const Case cases[] = {{35, GrenadeActivateTypes::Timer, 10},
                          {3, GrenadeActivateTypes::Contact, 10},
                          {8, GrenadeActivateTypes::Contact, 0},
                          {1, GrenadeActivateTypes::Contact, 7},
                          {2, GrenadeActivateTypes::ContactToHeroOrTimer, 10},
                          {143, GrenadeActivateTypes::Timer, 10},
                          {144, GrenadeActivateTypes::Contact, 10},
                          {5, GrenadeActivateTypes::None, 7},
                          {1000, GrenadeActivateTypes::None, 7}};
    for (const auto& c : cases) {
        const auto row = WeaponsStaticLib::GetWeaponClientPart(c.id);
        ASSERT_TRUE(row) << c.id;
        EXPECT_EQ(row->GrenadeActivateType, c.activation) << c.id;
        EXPECT_FLOAT_EQ(row->GrenadePushForce, c.force) << c.id;
    }
    EXPECT_EQ(WeaponsStaticLib::GetWeaponTemplate(5), "Weapons/bullet_gun_uzi");
    EXPECT_EQ(WeaponsStaticLib::GetDamageTypeByWeaponID(156), DamageType::Melee);
}

// An id and the same id plus 1000 name one weapon, so 13 and 1013 must give equal answers. Id 1000
// has a row with an empty template, while 10 has no row at all; both return an empty template, and
// the logic tells them apart.
TEST_F(WeaponsStaticLibTest, IdNormalisation) {
    struct Case {
        int id;
        L logic;
        const char* template_;
    };
    const Case cases[] = {{13, L::ElectroRailGun, "Weapons/electro_gun_cosmo"},
                          {1013, L::ElectroRailGun, "Weapons/electro_gun_cosmo"},
                          {1003, L::GrenadeLouncher, "Weapons/explode_grenadelauncher_chicken"},
                          {1001, L::HandGrenade, "Weapons/explode_handgrenade_generic_passive"},
                          {1002, L::HandGrenade, "Weapons/explode_handgrenade_TNT_passive"},
                          {1000, L::Melee, ""},
                          {10, L::None, ""},
                          {-1997, L::None, ""}};
    for (const auto& c : cases) {
        EXPECT_EQ(WeaponsStaticLib::GetAttackLogicById(c.id), c.logic) << c.id;
        EXPECT_EQ(WeaponsStaticLib::GetWeaponTemplate(c.id), c.template_) << c.id;
    }
    EXPECT_EQ(WeaponsStaticLib::GetDamageTypeByWeaponID(10), DamageType::None);
    EXPECT_FALSE(WeaponsStaticLib::GetWeaponClientPart(10));
    // Checked first because two missing items would also compare equal in the next line.
    ASSERT_TRUE(WeaponsStaticLib::GetWeaponItem(13));
    EXPECT_EQ(WeaponsStaticLib::GetWeaponItem(13), WeaponsStaticLib::GetWeaponItem(1013));
    // The client id 5 finds the item whose backend script id is 1005.
    EXPECT_EQ(*WeaponsStaticLib::GetWeaponItem(5)->ClientScriptId, "1005");
    EXPECT_FALSE(WeaponsStaticLib::GetWeaponItem(6));
    // GUID number 2 was given to the rail gun, so both ways of lookup must reach the same item.
    EXPECT_EQ(WeaponsStaticLib::GetWeaponItem(*Nv::Guid::Parse("00000000-0000-0000-0000-000000000002")),
              WeaponsStaticLib::GetWeaponItem(13));
}

TEST_F(WeaponsStaticLibTest, ServerPartFromTheLevelRowOrDefaults) {
    struct Case {
        int id, level;
        int weaponId, weaponLevel;
        float damage, rate, distance, width, speed, fuse, radius;
    };
    // The first row takes damage 20 + 3 = 23 from level 3. Its fuse and radius are 0 because the
    // item leaves them unset; the defaults 3 and 5 apply only when no level row is found. Without
    // an item even the id falls back, to 1.
    const Case cases[] = {
        {5, 3, 5, 3, 23, 0.5f, 7.9f, 2, 0.9f, 0, 0},  // the item's numbers where the row exists
        {1005, 0, 5, 0, 20, 0.5f, 7.9f, 2, 0.9f, 0, 0},
        {5, 9, 5, 1, 10, 0, 5, 0, 1, 3, 5},  // no level 9: id from the item, everything else default
        {6, 0, 1, 1, 10, 0, 5, 0, 1, 3, 5},  // no item
        {1006, 2, 1, 1, 10, 0, 5, 0, 1, 3, 5},
    };
    for (const auto& c : cases) {
        const Weapon w = WeaponsStaticLib::GetWeapon(c.id, c.level);
        SCOPED_TRACE(std::to_string(c.id) + " level " + std::to_string(c.level));
        EXPECT_EQ(w.WeaponID(), c.weaponId);
        EXPECT_EQ(w.WeaponLevel(), c.weaponLevel);
        EXPECT_FLOAT_EQ(w.WeaponDamage(), c.damage);
        EXPECT_FLOAT_EQ(w.RateOfFire(), c.rate);
        EXPECT_FLOAT_EQ(w.WeaponDistance(), c.distance);
        EXPECT_FLOAT_EQ(w.TargetWidth(), c.width);
        EXPECT_FLOAT_EQ(w.SpeedFactor(), c.speed);
        EXPECT_FLOAT_EQ(w.ExplosionActivateAfter(), c.fuse);
        EXPECT_FLOAT_EQ(w.ExplosionDamageRadius(), c.radius);
    }
    const Weapon uzi = WeaponsStaticLib::GetWeapon(5, 3);
    EXPECT_EQ(uzi.FakePower(), 103);
    // The level 3 plus 4 for the item's Middle rarity.
    EXPECT_EQ(uzi.WeaponLevelByRarity(), 3 + 4);
    EXPECT_EQ(uzi.GripType(), Nv::Grip::OnehandFirearms);
    // Without a level row the power is absent, not zero.
    EXPECT_EQ(WeaponsStaticLib::GetWeapon(5, 9).FakePower(), std::nullopt);
    // A Weapon is a value: changing the radius of a copy must not reach what the next GetWeapon
    // returns.
    Weapon copy = uzi;
    copy.SetExplosionDamageRadius(7.5f);
    EXPECT_FLOAT_EQ(copy.ExplosionDamageRadius(), 7.5f);
    EXPECT_FLOAT_EQ(WeaponsStaticLib::GetWeapon(5, 3).ExplosionDamageRadius(), 0);
    // The distance is cut to a whole number, not rounded: 7.9 gives 7.
    EXPECT_EQ(WeaponsStaticLib::GetWeaponDistance(5), 7);
    EXPECT_EQ(WeaponsStaticLib::GetWeaponCategory(5), Nv::ClassCategory::Firearm);
    EXPECT_EQ(WeaponsStaticLib::GetWeaponCategory(6), std::nullopt);
    // A weapon without a client row still answers, with empty client properties.
    const Weapon noRow = WeaponsStaticLib::GetWeapon(10, 0);
    EXPECT_FALSE(noRow.HasClientPart());
    EXPECT_EQ(noRow.WeaponTemplate(), "");
    EXPECT_EQ(noRow.WeaponType(), L::None);
    EXPECT_FLOAT_EQ(noRow.ExplosionExplosionForce(), 7);
}

TEST_F(WeaponsStaticLibTest, ActionAimingAndSightByAttackLogic) {
    struct Case {
        L logic;
        WeaponActionChoice action;
        AimingSystemType aiming;
        SightType sight;
    };
    using A = WeaponActionType;
    using S = AimingSystemType;
    // Cases that name only an action leave the other members of the choice at their defaults, and
    // the comparison covers those as well.
    const Case cases[] = {
        {L::HandGrenade, {A::ExplosionWeaponAction, 45, 1}, S::GrenadeAimingSystem, SightType::GrenadeDisc},
        {L::GrenadeLouncher,
         {A::ExplosionWeaponAction, 30, 1},
         S::GrenadeAimingSystem,
         SightType::GrenadeDisc},
        {L::ShotGun, {A::ShotGunAction}, S::GunAimingSystem, SightType::GunSight},
        {L::Melee, {A::MeleeAction}, S::MeleeAimingSystem, SightType::None},
        {L::GenericGun, {A::BaseGunAction}, S::GunAimingSystem, SightType::GunSight},
        {L::Flamethrower, {A::ExplosionWeaponAction}, S::MeleeAimingSystem, SightType::None},
        {L::ElectroCharge, {A::ElectroChargeAction}, S::ElectroAimingSystem, SightType::GunSight},
        {L::ElectroRailGun, {A::ElectroRailGunAction}, S::AccumulationAimingSystem, SightType::GunSight},
        {L::ElectroChain, {A::ElectroChainAction}, S::ElectroAimingSystem, SightType::GunSight},
        {L::SuperGrenadeLouncher,
         {A::GrenadeLauncherAction, 60, 4},
         S::GrenadeAimingSystem,
         SightType::GrenadeDisc},
        {L::ProjectileLauncher, {A::ProjectileLauncherAction}, S::GunAimingSystem, SightType::GunSight},
        {L::None, {A::ExplosionWeaponAction}, S::MeleeAimingSystem, SightType::None},
    };
    // A weapon id of each logic from the client table (Flamethrower has none: id 10 stands for None).
    auto idOf = [](L logic) {
        // The first row found will do, because the expected results depend on the logic and not on
        // the particular weapon.
        for (const auto& [id, row] : WeaponsStaticLib::_weaponVisualData())
            if (row.AttackLogic == logic) return id;
        // Id 10 has no client row, so its logic is None, which is the case this fallback serves.
        return 10;
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.logic));
        EXPECT_EQ(WeaponsStaticLib::ActionFor(c.logic), c.action);
        EXPECT_EQ(WeaponsStaticLib::SightFor(c.logic), c.sight);
        // No id has this logic; idOf would return 10 and check None under the wrong name. Only the
        // lookups by logic above apply to it.
        if (c.logic == L::Flamethrower) continue;
        EXPECT_EQ(WeaponsStaticLib::GetAction(idOf(c.logic)), c.action);
        EXPECT_EQ(WeaponsStaticLib::GetAimingSystem(idOf(c.logic)).type, c.aiming);
        // The action alone does not decide this: None also gets ExplosionWeaponAction but must not
        // count as explosive, while the super launcher has another action and must.
        const bool explode =
            c.logic == L::HandGrenade || c.logic == L::GrenadeLouncher || c.logic == L::SuperGrenadeLouncher;
        EXPECT_EQ(WeaponsStaticLib::IsWeaponExplode(c.logic), explode);
    }
    EXPECT_TRUE(WeaponsStaticLib::IsWeaponElectric(13));
    // The rail gun's item has a TrackingTime of 1, and the hold time is expected to match it.
    EXPECT_FLOAT_EQ(WeaponsStaticLib::GetAimingSystem(13).holdTime, 1);
    EXPECT_TRUE(WeaponsStaticLib::IsWeaponBullet(22));
    EXPECT_FALSE(WeaponsStaticLib::IsWeaponBullet(6));
    EXPECT_TRUE(WeaponsStaticLib::IsWeaponProjectile(L::ProjectileLauncher));
    EXPECT_TRUE(WeaponsStaticLib::IsWeaponMelee(4));
    EXPECT_FALSE(WeaponsStaticLib::IsWeaponFlame(10));
}

}  // namespace Quornix::Testing

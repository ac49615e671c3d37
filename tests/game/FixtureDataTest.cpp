/*
 * Reads the hero and weapon records that the local backend serves and looks up each script id in
 * the client's static tables, so that a record for which the client has no skin, greeting or
 * usable charge values fails under its id.
 */
#include "backend/records/Records.h"
#include "data/CharsStaticLib.h"
#include "heroes/CharacterAnimatorController.h"
#include "heroes/WeaponsStaticLib.h"
#include "tests/fixtures/localbackend/LocalBackendFixture.h"

namespace Quornix::Testing {
namespace {

using FixtureDataTest = LocalBackendFixture;

// What the fixture serves, the client can show: every hero has a skin and a greeting, and the charge
// weapon's arc gains damage the longer it holds a target.
TEST_F(FixtureDataTest, FixtureHeroesHaveSkinsAndGreetingsAndTheChargeGrows) {
    const auto heroes = Call<N::RecordList<N::Characters::CharacterItemModel>>("CharactersPlayer/GetItems");
    ASSERT_TRUE(heroes) << lastError;
    const auto& skins = Quornix::Data::CharsStaticLib::_charsDictionary();
    for (const auto& hero : *heroes) {
        ASSERT_TRUE(hero && hero->ClientScriptId);
        SCOPED_TRACE(*hero->ClientScriptId);
        // Ids travel as text; std::stoi throws on one that does not begin with a number, which
        // fails the test.
        const int id = std::stoi(*hero->ClientScriptId);
        EXPECT_NE(std::find_if(skins.begin(), skins.end(), [&](const auto& c) { return c.CharID == id; }),
                  skins.end())
            << "no skin";
        EXPECT_GE(Quornix::Heroes::CharacterAnimatorController::HelloIdOf(id), 0) << "no greeting";
    }

    const auto weapons = Call<N::RecordList<N::Weapons::WeaponItemModel>>("WeaponPlayer/GetItems");
    ASSERT_TRUE(weapons) << lastError;
    int charges = 0;
    for (const auto& weapon : *weapons) {
        ASSERT_TRUE(weapon && weapon->ClientScriptId);
        const int id = std::stoi(*weapon->ClientScriptId);
        // The charge fields are checked for ElectroCharge weapons alone; a weapon with other logic
        // may leave them at zero.
        if (Quornix::Heroes::WeaponsStaticLib::GetAttackLogicById(id) !=
            Quornix::Heroes::WeaponAttackLogic::ElectroCharge)
            continue;
        SCOPED_TRACE(id);
        ++charges;
        EXPECT_GT(weapon->BonusDamageBuildInTime, 0.0f);
        EXPECT_GT(weapon->BonusDamageStep, 0.0f);
        // With a step of 5, a maximum of 5 passes and 4 fails.
        EXPECT_GE(weapon->BonusDamageMax, weapon->BonusDamageStep) << "room for at least one step";
    }
    // Without this, the loop could pass having checked no weapon at all.
    EXPECT_GT(charges, 0);
}

}  // namespace
}  // namespace Quornix::Testing

// What a hero can give, by the game's own catalogue: every throw the game itself makes for a hero's weapon
// and ulta is in the hero's kit, nothing else is, and every honest hit fits its bound.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "data/CharsStaticLib.h"
#include "data/ServerData.h"
#include "effects/catalogue/HeroReach.h"
#include "effects/catalogue/TemporaryFactory.h"
#include "effects/core/PropertyUsesDecorator.h"
#include "effects/throwers/AoeThrower.h"
#include "effects/throwers/SphereThrower.h"
#include "effects/throwers/WeaponThrower.h"
#include "effects/ultas/UltaAssigner.h"
#include "heroes/WeaponsStaticLib.h"
#include "platform/engine/core/Application.h"
#include "tests/fixtures/battle/WeaponWorld.h"

namespace Quornix::Testing {

using namespace Effects;

namespace {

// Every recipe a thrower of the chain (or of a chain nested in it) hands to other clients.
void Recipes(const Core::ITemporary& chain, std::vector<ThrowRecipe>& out, int depth = 0) {
    // The outermost chain is read at depth 0, so nesting is followed down to depth 8 and a chain
    // at depth 9 adds nothing. This ends the recursion even if a chain were nested in itself.
    if (depth > 8) return;
    const Core::ITemporary* at = &chain;
    // The loop stops at the first object that is not a decorator, normally the innermost effect,
    // which has no link property to read. A null pointer ends it too, as dynamic_cast turns null
    // into null.
    while (const auto* link = dynamic_cast<const Core::TemporaryDecorator*>(at)) {
        if (const auto* uses = dynamic_cast<const Core::PropertyUsesDecorator*>(link)) {
            const Core::IProperty* property = uses->GetProperty().get();
            // Stays empty for a property that is none of the three throwers, so such a link adds
            // no recipe.
            std::optional<ThrowRecipe> recipe;
            if (const auto* weapon = dynamic_cast<const WeaponThrower*>(property)) recipe = weapon->Recipe();
            if (const auto* sphere = dynamic_cast<const SphereThrower*>(property)) recipe = sphere->Recipe;
            if (const auto* aoe = dynamic_cast<const AoeThrower*>(property)) recipe = aoe->Recipe;
            if (recipe) out.push_back(*recipe);
            // A property can itself be a temporary. Its recipes are added right after this link's
            // own and before those of the links further in.
            if (const auto* nested = dynamic_cast<const Core::ITemporary*>(property))
                Recipes(*nested, out, depth + 1);
        }
        at = link->Decorated().get();
    }
}

// A missing id becomes -1, while text that does not start with a number makes std::stoi throw and
// fails the test.
int ScriptId(const VantrelLab::Nivorn::Text& id) {
    return id ? std::stoi(*id) : -1;
}

// A loaded game for one test. Build it before asking for weapons, ultas or kits, since those are
// read from the data loaded here. A failed load is reported but does not stop the test, because an
// EXPECT in a constructor only records the failure.
struct Catalogue {
    Catalogue() { EXPECT_TRUE(LoadFixtureGameData()); }
    std::vector<int> Weapons() const {
        std::vector<int> ids;
        // Empty rows are skipped. Weapon script ids are mapped to client table ids, the numbers
        // GetWeapon and the hero data use here; hero ids below need no such mapping.
        for (const auto& item : *Data::ServerData::Weapons().GetData())
            if (item) ids.push_back(Heroes::WeaponsStaticLib::ClientTableId(ScriptId(item->ClientScriptId)));
        return ids;
    }
    std::vector<int> Heroes() const {
        std::vector<int> ids;
        for (const auto& item : *Data::ServerData::Characters().GetData())
            if (item) ids.push_back(ScriptId(item->ClientScriptId));
        return ids;
    }
    // Declaration order matters: the application is built before its scope and destroyed after it,
    // and both stand before the constructor body loads the data.
    Engine::Application app;
    Engine::Application::Scope scope{app};
};

Heroes::PlayerInstantData Hero(int weapon, int weaponLevel, int character, int characterLevel) {
    Heroes::PlayerInstantData d;
    d.team = Heroes::Team::TeamOne;
    d.WeaponID = weapon;
    d.WeaponLevel = weaponLevel;
    d.CharacterID = character;
    d.CharacterLevel = characterLevel;
    return d;
}

// The recipes the activator's holders throw for a weapon at a level, as at a weapon change.
std::vector<ThrowRecipe> WeaponThrows(int weaponId, int level) {
    const Heroes::Weapon weapon = Heroes::WeaponsStaticLib::GetWeapon(weaponId, level);
    std::vector<ThrowRecipe> out;
    // Kept in a local for the whole loop. A temporary passed to Rows inside the range header
    // would, before C++23, be gone before the first pass.
    const auto records = weapon.TemporaryEffectItemModels();
    for (const auto& record : DalExtinsions::Rows(records))
        if (record)
            if (auto holder = TemporaryFactory::CreateHolder(
                    *record, weapon.WeaponLevel(),
                    weapon.WeaponLevelByRarity().value_or(weapon.WeaponLevel())))
                Recipes(*holder->ForCreating(), out);
    return out;
}

constexpr int Levels[] = {0, 3, 9};

}  // namespace

TEST(HeroReach, EveryThrowOfEveryWeaponAndUltaOfTheCatalogueIsInTheHerosKitAndNoOtherLevelIs) {
    Catalogue game;
    int checked = 0;
    for (int weapon : game.Weapons())
        for (int level : Levels) {
            SCOPED_TRACE("weapon " + std::to_string(weapon) + " level " + std::to_string(level));
            // Hero 0 at level 0 stays fixed while the weapon changes, so the kit holds that hero's
            // ulta as well.
            const auto kit = HeroReach::Of(Hero(weapon, level, 0, 0));
            for (const ThrowRecipe& recipe : WeaponThrows(weapon, level)) {
                EXPECT_TRUE(kit.Gives(recipe)) << recipe.recordId.ToString();
                // Each level is raised alone: a recipe at levels 3 and 3 is asked for at 4 and 3,
                // then at 3 and 4. Both must be refused, so the kit has to match both levels and
                // not just the record.
                EXPECT_FALSE(kit.Gives({recipe.recordId, recipe.level + 1, recipe.dotLevel}));
                EXPECT_FALSE(kit.Gives({recipe.recordId, recipe.level, recipe.dotLevel + 1}));
                // The control kit differs only in the weapon, so a recipe missing from it must
                // come from the weapon and not from hero 0. It also means weapon 5 may throw
                // nothing itself.
                EXPECT_FALSE(HeroReach::Of(Hero(5, level, 0, 0)).Gives(recipe)) << "not from the uzi";
                ++checked;
            }
        }
    for (int character : game.Heroes())
        for (int level : Levels) {
            SCOPED_TRACE("hero " + std::to_string(character) + " level " + std::to_string(level));
            // Now the weapon stays the level 0 uzi and the hero varies, so the throws expected
            // below come from the ulta.
            const auto kit = HeroReach::Of(Hero(5, 0, character, level));
            std::vector<ThrowRecipe> throws;
            // The ulta's own effects, as the ulta controller makes them, and those of the weapon it takes up.
            if (auto ulta = Ulta::UltaAssigner::GetUltaParametres(character, level))
                for (const auto& chain : ulta->temporary) Recipes(*chain, throws);
            // A negative id means the ulta takes up no weapon, while 0 is a real one. That weapon
            // works at the hero's level, not at the level of the weapon carried.
            if (const int weapon = Ulta::UltaAssigner::GetUltaWeaponByType(character); weapon >= 0) {
                for (const ThrowRecipe& recipe : WeaponThrows(weapon, level)) throws.push_back(recipe);
            }
            for (const ThrowRecipe& recipe : throws) {
                EXPECT_TRUE(kit.Gives(recipe)) << recipe.recordId.ToString();
                EXPECT_FALSE(kit.Gives({recipe.recordId, recipe.level + 1, recipe.dotLevel + 1}));
                ++checked;
            }
        }
    // Without this floor the test would pass with empty catalogues, as the loops would check
    // nothing. A recipe counts once for each item and level it is met at.
    EXPECT_GT(checked, 40) << "the catalogue's throwing weapons and ultas were all seen";
}

TEST(HeroReach, EveryHonestHitOfTheCatalogueFitsAndTenTimesItDoesNot) {
    Catalogue game;
    // The factors multiply rather than add: 1.95 × 1.33 is 2.5935, and two more factors of 1.25
    // make about 4.05.
    const float raise = HeroReach::LargestDamageMultiplier();
    // "Rage" (power up 95 at its top level, one copy), "Orc fury" (33, one copy) and two copies of the
    // minigun ulta's power (25, copy limit 1) may run at once on one hero.
    EXPECT_NEAR(raise, 1.95f * 1.33f * 1.25f * 1.25f, 1e-4f);
    // BonusDamageMax is a percentage on top of the plain hit, so 100 doubles it before the raise.
    auto hits = [&](int weaponId, int level) {
        const Heroes::Weapon w = Heroes::WeaponsStaticLib::GetWeapon(weaponId, level);
        // A plain hit, a fully charged arc, a projectile's splash, each with the damage raised.
        return std::vector<float>{w.WeaponDamage() * raise,
                                  w.WeaponDamage() * (1 + w.BonusDamageMax() / 100) * raise,
                                  w.SubTargetDamage()};
    };
    for (int weapon : game.Weapons())
        for (int level : Levels) {
            SCOPED_TRACE("weapon " + std::to_string(weapon) + " level " + std::to_string(level));
            const auto bound = HeroReach::Of(Hero(weapon, level, 0, 0)).largestHit;
            // Must be an ASSERT, since the lines below dereference the bound.
            ASSERT_TRUE(bound);
            float strongest = 0;
            for (float hit : hits(weapon, level)) {
                EXPECT_LE(hit, *bound);
                strongest = std::max(strongest, hit);
            }
            // The floor of 30 keeps the limit usable for weapons with little or no damage. With a
            // strongest hit of 12 the bound must stay under 300, with 50 under 500.
            EXPECT_LT(*bound, 10 * std::max(strongest, 30.0f)) << "an inflated hit does not fit";
        }
    for (int character : game.Heroes())
        for (int level : Levels) {
            SCOPED_TRACE("hero " + std::to_string(character) + " level " + std::to_string(level));
            const auto bound = HeroReach::Of(Hero(5, 0, character, level)).largestHit;
            ASSERT_TRUE(bound);
            const auto ulta = Ulta::UltaAssigner::GetUltaParametres(character, level);
            // The first test skips a hero without ulta parameters; here that ends the test, as the
            // damage is read next.
            ASSERT_TRUE(ulta);
            EXPECT_LE(ulta->damage * raise, *bound) << "the ulta's own hit";
            if (const int weapon = Ulta::UltaAssigner::GetUltaWeaponByType(character); weapon >= 0) {
                for (float hit : hits(weapon, level)) EXPECT_LE(hit, *bound) << "the ulta's weapon";
            }
            EXPECT_LT(*bound, 100000) << "one call cannot end a boss round";
        }
}

TEST(HeroReach, WithoutTheCataloguesNothingIsKnownAndNothingIsGiven) {
    // Opened directly and not through Catalogue, so this test loads no fixture data.
    Engine::Application app;
    Engine::Application::Scope scope{app};
    const auto kit = HeroReach::Of(Hero(5, 0, 0, 0));
    EXPECT_FALSE(kit.largestHit) << "no bound rather than a bound of 0";
    EXPECT_TRUE(kit.throws.empty());
}

}  // namespace Quornix::Testing

/*
 * Drives the two upgrade routes of a local backend and checks what they do to one profile.
 * Requests go in through the fixture, while gold, cards and levels are read back from a
 * ProfileStore opened on the backend's own store file, so the checks rest on saved state as well
 * as on the reply. That store also prepares states a new profile doesn't have, such as 4 gold or
 * level 9. One test covers paid upgrades, a parameterised one the refusals, and the last a
 * malformed body.
 */
#include <string>

#include "app/localbackend/ProfileStore.h"
#include "backend/records/Records.h"
#include "tests/fixtures/localbackend/LocalBackendFixture.h"

namespace Quornix::Testing {
namespace {

using Quornix::LocalBackend::ItemKind;

// Fixture ids of assets/gamedata: the new profile owns Fatcop (Simple hero) and the Uzi (Simple weapon),
// with 2 cards of each; the grenade is not owned.
const N::Guid kFatcop = *N::Guid::Parse("01bf3801-e182-5e21-98bd-3a498f40afa3");
const N::Guid kUzi = *N::Guid::Parse("317557a1-e97e-5753-843d-fdeb5f1ba243");
const N::Guid kGrenade = *N::Guid::Parse("7d2f719e-4369-5864-86c5-46fb6ea9d18e");

constexpr const char* kUpgradeHero = "TicketsPlayer/UpgradeCharacter";
constexpr const char* kUpgradeWeapon = "TicketsPlayer/UpgradeWeapon";

// A signed-in player with a new profile of 500 gold.
class UpgradeRoutesTest : public LocalBackendFixture {
protected:
    void SetUp() override {
        profileId = SignInWithNewProfile("upgrade-player");
        // A failed check inside the sign-in helper doesn't end SetUp by itself; this stops it
        // before the store is opened for an unusable id.
        ASSERT_FALSE(HasFailure());
        store = Quornix::LocalBackend::ProfileStore::Open(
            dataDir / Quornix::LocalBackend::LocalBackend::StoreFileName, [](std::string_view) {});
        ASSERT_TRUE(store);
    }

    // A profile that isn't found reads as a default-constructed one, so the comparison fails
    // instead of the access throwing.
    int Gold() { return store->GetProfile(profileId).value_or(N::Profile{}).SoftCurrencyCount; }
    int Cards(ItemKind kind, const N::Guid& item) {
        // No row counts as 0 cards, so a used-up stack reads the same whether its row is kept or
        // removed.
        for (const auto& held : store->Cards(profileId, kind))
            if (held.itemId == item) return held.count;
        return 0;
    }
    int Level(ItemKind kind, const N::Guid& item) {
        // -1 means not owned, which must stay distinct from 0, the level of an owned item never
        // upgraded.
        for (const auto& owned : store->OwnedItems(profileId, kind))
            if (owned.itemId == item) return owned.levelNumber;
        return -1;
    }
    // Loads the whole profile and changes one field, so that saving keeps the rest. An ASSERT here
    // returns from this helper only, not from the calling test.
    void SetGold(int gold) {
        auto profile = store->GetProfile(profileId);
        ASSERT_TRUE(profile);
        profile->SoftCurrencyCount = gold;
        ASSERT_TRUE(store->SaveProfile(*profile));
    }
    using LocalBackendFixture::Refusal;
    // Wraps the id in quotes to make it a JSON string. Declaring this overload would hide the
    // fixture's Refusal without the using line above, and the call inside needs that one.
    std::string Refusal(const std::string& route, const N::Guid& item) {
        return Refusal(route, "\"" + item.ToString() + "\"");
    }

    N::Guid profileId;
    std::unique_ptr<Quornix::LocalBackend::ProfileStore> store;
};

// Gold is shared and cards belong to an item: the hero takes 500 to 495 and its 2 cards to 0, then
// the weapon takes 495 to 490 and its own 2 cards to 0.
TEST_F(UpgradeRoutesTest, AnUpgradeTakesThePriceTablesCardsAndGoldAndAnswersTheNewLevel) {
    // Simple, level 1: 2 cards and 5 gold.
    const auto hero = Call<std::shared_ptr<N::Characters::CharacterProfileRelation>>(kUpgradeHero, kFatcop);
    ASSERT_TRUE(hero && *hero && (*hero)->Level) << lastError;
    EXPECT_EQ((*hero)->Level->LevelNumber, 1);
    EXPECT_EQ((*hero)->ItemId, kFatcop);
    EXPECT_EQ(Level(ItemKind::Hero, kFatcop), 1);
    EXPECT_EQ(Cards(ItemKind::Hero, kFatcop), 0);
    EXPECT_EQ(Gold(), 495);

    const auto weapon = Call<std::shared_ptr<N::Weapons::WeaponProfileRelation>>(kUpgradeWeapon, kUzi);
    ASSERT_TRUE(weapon && *weapon && (*weapon)->Level) << lastError;
    EXPECT_EQ((*weapon)->Level->LevelNumber, 1);
    EXPECT_EQ(Level(ItemKind::Weapon, kUzi), 1);
    EXPECT_EQ(Cards(ItemKind::Weapon, kUzi), 0);
    EXPECT_EQ(Gold(), 490);
}

struct RefusalCase {
    const char* name;
    const char* route;
    N::Guid item;
    int gold;
    int level;  // -1: as the new profile has it
    const char* exception;
};

class UpgradeRefusalTest : public UpgradeRoutesTest, public ::testing::WithParamInterface<RefusalCase> {};

// Each refusal leaves the cards, the gold and the level as they were.
TEST_P(UpgradeRefusalTest, ChangesNothing) {
    const RefusalCase c = GetParam();
    const ItemKind kind = std::string(c.route) == kUpgradeHero ? ItemKind::Hero : ItemKind::Weapon;
    SetGold(c.gold);
    // Level 0 would be written too; only a negative value leaves the profile's own level.
    if (c.level >= 0) {
        ASSERT_TRUE(store->SetItemLevel(profileId, kind, c.item, c.level));
    }
    // Taken after the setup above, so the comparison sees only what the request changed. For the
    // unowned grenade the level must stay -1, which also catches a refusal that adds the item.
    const int cards = Cards(kind, c.item);
    const int level = Level(kind, c.item);
    EXPECT_EQ(Refusal(c.route, c.item), c.exception);
    EXPECT_EQ(Gold(), c.gold);
    EXPECT_EQ(Cards(kind, c.item), cards);
    EXPECT_EQ(Level(kind, c.item), level);
}

// GoldShort has the 2 cards needed but 4 gold against a price of 5, so gold alone is lacking.
// UnknownItem sends a weapon's id to the hero route. The lambda's names become part of the test
// names, so they must be unique and alphanumeric.
INSTANTIATE_TEST_SUITE_P(Cases, UpgradeRefusalTest,
                         ::testing::Values(RefusalCase{"NotOwned", kUpgradeWeapon, kGrenade, 500, -1,
                                                       "VantrelLab.Nivorn.Repository.ItemNotOwnedException"},
                                           RefusalCase{"UnknownItem", kUpgradeHero, kGrenade, 500, -1,
                                                       "VantrelLab.Nivorn.Repository.ItemNotOwnedException"},
                                           RefusalCase{
                                               "GoldShort", kUpgradeHero, kFatcop, 4, -1,
                                               "VantrelLab.Nivorn.Economics.CurrencyNotEnoughException"},
                                           // Level 2 needs 4 cards; the profile holds 2.
                                           RefusalCase{"CardsShort", kUpgradeWeapon, kUzi, 500, 1,
                                                       "VantrelLab.Nivorn.Client.BadRequestException"},
                                           RefusalCase{"HighestLevel", kUpgradeHero, kFatcop, 100000, 9,
                                                       "VantrelLab.Nivorn.Client.BadRequestException"}),
                         [](const auto& info) { return std::string(info.param.name); });

// The body is a bare 12, valid JSON but a number, not a quoted id.
TEST_F(UpgradeRoutesTest, ABodyThatIsNoItemIdIsRefused) {
    EXPECT_EQ(Refusal(kUpgradeHero, std::string("12")), "VantrelLab.Nivorn.Client.BadRequestException");
    EXPECT_EQ(Level(ItemKind::Hero, kFatcop), 0);
}

}  // namespace
}  // namespace Quornix::Testing

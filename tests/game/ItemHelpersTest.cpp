/*
 * Checks the lookups that turn an item id, kind or rarity into a level, a class icon or a maximum
 * level, over the shared signed-in inventory. SetUp first registers a price reply with known top
 * levels and then loads everything. Several tests clear the captured log and count its errors
 * afterwards, because a result of 0 alone does not tell a real level from a failed lookup.
 */
#include <gtest/gtest.h>

#include "data/ItemUtilites.h"
#include "heroes/ClassIcons.h"
#include "tests/fixtures/client/InventoryFixture.h"

namespace Quornix::Testing {
namespace {

using Data::ItemType;
using Data::ItemUtilites;
using Data::ServerData;
using Data::UserData;
using Heroes::ClassIcons;
namespace N = VantrelLab::Nivorn;

// The shared helpers over the signed-in player's inventory and the loaded catalogues.
class ItemHelpersTest : public InventoryFixture {
protected:
    // Simple gets rows for level 1 and simpleMax, Middle just one for middleMax. The expected
    // maximum is thus the highest Level of a rarity, not its number of rows: Prices(6, 4) means 6
    // for Simple from two rows.
    static std::string Prices(int simpleMax, int middleMax) {
        return R"([{"Level":1,"Rarity":0,"CurrencyValue":50,"TicketsValue":2},)"
               R"({"Level":)" +
               std::to_string(simpleMax) + R"(,"Rarity":0,"CurrencyValue":90,"TicketsValue":4},)" +
               R"({"Level":)" + std::to_string(middleMax) +
               R"(,"Rarity":1,"CurrencyValue":90,"TicketsValue":4}])";
    }
    void SetUp() override {
        // Registered first, because SetUpInventory starts the load that reads the catalogues.
        backend.Inventory("TicketsPlayer/GetPrices", Prices(6, 4));
        SetUpInventory();
    }
    int ErrorsLogged() {
        int n = 0;
        for (const auto& line : app.GetLog().Captured()) n += line.level == Engine::LogLevel::Error;
        return n;
    }
};

TEST_F(ItemHelpersTest, OwnedLevelsByItemIdAndZeroWithALogLineOtherwise) {
    UserData::charactersController()->LevelUpItem(1);
    UserData::charactersController()->LevelUpItem(1);
    struct Case {
        ItemType kind;
        std::optional<Guid> id;
        int level;
        bool logged;
    };
    // A value that is neither Char nor Weapon: the lookup gives 0 and logs nothing.
    const ItemType unknownKind = static_cast<ItemType>(7);
    for (const Case& c :
         {Case{ItemType::Char, G(HeroId(1)), 2, false}, Case{ItemType::Weapon, G(WeaponId(1)), 0, false},
          Case{ItemType::Char, G(HeroId(2)), 0, true},    // in the catalogue, not owned
          Case{ItemType::Weapon, G(HeroId(1)), 0, true},  // a hero asked as a weapon
          Case{ItemType::Char, std::nullopt, 0, false},   // no id
          Case{unknownKind, G(HeroId(1)), 0, false}}) {   // neither kind
        // Cleared for each case, so an error logged by an earlier one is not counted again.
        app.GetLog().ClearCaptured();
        EXPECT_EQ(ItemUtilites::GetMyItemLevelByGuid(c.kind, c.id), c.level)
            << static_cast<int>(c.kind) << " " << (c.id ? c.id->ToString() : "none");
        EXPECT_EQ(ErrorsLogged() > 0, c.logged) << (c.id ? c.id->ToString() : "none");
    }
}

// Weapons are asked for by their short ids, so 1 and 3 mean 1001 and 1003. An id missing from the
// catalogue, such as 99, gives an empty icon name.
TEST_F(ItemHelpersTest, ClassIconsFollowTheHeroSpecializationOrTheWeaponClass) {
    struct Case {
        int id;
        ItemType kind;
        const char* icon;
    };
    for (const Case& c : {Case{1, ItemType::Char, "icon_gun"}, Case{3, ItemType::Char, "icon_sword"},
                          Case{1, ItemType::Weapon, "icon_gun"}, Case{3, ItemType::Weapon, "icon_sword"},
                          Case{99, ItemType::Char, ""}, Case{99, ItemType::Weapon, ""}})
        EXPECT_EQ(ClassIcons::GetSpecIconByID(c.id, c.kind), c.icon) << c.id;
}

TEST_F(ItemHelpersTest, MaximumLevelsAreCachedAndReadAgainAfterThePricesAreReloaded) {
    using R = N::RarityLevel;
    EXPECT_EQ(ItemUtilites::GetMaxLevelByRarity(R::Simple), 6);
    EXPECT_EQ(ItemUtilites::GetMaxLevelByRarity(R::Middle), 4);
    app.GetLog().ClearCaptured();
    EXPECT_EQ(ItemUtilites::GetMaxLevelByRarity(R::Epic), 0) << "no Epic prices";
    EXPECT_EQ(ItemUtilites::GetMaxLevelByRarity(R::Special), 0);
    EXPECT_EQ(ErrorsLogged(), 0) << "the missing Epic row was logged once, when the cache was filled";

    backend.Inventory("TicketsPlayer/GetPrices", Prices(9, 5));
    // Changing the reply alone has no effect, as the cached 6 is still returned. Once the loader's
    // UpdateData has finished, the next call reads the new rows and gives 9.
    EXPECT_EQ(ItemUtilites::GetMaxLevelByRarity(R::Simple), 6) << "nothing reloaded yet";
    auto reload = host->StartCoroutine(ServerData::TicketPricesLoader().UpdateData());
    ASSERT_TRUE(Pump([&] { return !reload.Running(); }));
    EXPECT_EQ(ItemUtilites::GetMaxLevelByRarity(R::Simple), 9);
    EXPECT_EQ(ItemUtilites::GetMaxLevelByRarity(R::Middle), 5);
}

}  // namespace
}  // namespace Quornix::Testing

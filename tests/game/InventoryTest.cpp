/*
 * Checks how the signed-in player's local records change when cards arrive, heroes and weapons are
 * equipped or upgrades are paid, and which backend requests follow. SetUp fills the inventory, so
 * each test starts with hero 1 holding five cards, weapon 1001 holding two and one Firearm slot.
 * The tests then call the UserData controllers directly and compare three things: the local
 * records, the counts of raised events and the order of the routes the backend received. Where a
 * routine is involved, the test pumps frames until it ends or its effect shows.
 */
#include <gtest/gtest.h>

#include "data/StoreItemData.h"
#include "data/loaders/IServerDataLoader.h"
#include "platform/engine/storage/Preferences.h"
#include "store/chests/ChestsController.h"
#include "tests/fixtures/client/InventoryFixture.h"

namespace Quornix::Testing {
namespace {

using Data::ItemType;
using Data::UserData;
namespace N = VantrelLab::Nivorn;

class InventoryTest : public InventoryFixture {
protected:
    void SetUp() override { SetUpInventory(); }
    // Keeps the routes that begin with SlotsPlayer/Set, in the order they were received. rfind
    // with position 0 can match only at the start, so the GetSlotCharacters load is left out and
    // the list is empty until something is equipped.
    std::vector<std::string> SlotRoutes() {
        std::vector<std::string> routes;
        for (const auto& route : backend.Routes())
            if (route.rfind("SlotsPlayer/Set", 0) == 0) routes.push_back(route);
        return routes;
    }
};

// Hero 1 may use weapons 1001 and 1002 but not 1003, as its AvailableWeapons list says, and being
// available does not require owning: 1002 is in the catalogue only. Lookups for the unowned hero 2
// give level 0 and zero cards.
TEST_F(InventoryTest, LoadedRecordsAnswerTheLookups) {
    EXPECT_TRUE(UserData::IsHaveItem(1, ItemType::Char));
    EXPECT_FALSE(UserData::IsHaveItem(2, ItemType::Char));
    EXPECT_EQ(UserData::GetItemLevelByID(2, ItemType::Char), 0);
    EXPECT_TRUE(UserData::IsHaveItem(1001, ItemType::Weapon));
    EXPECT_EQ(UserData::GetCurrentTicketsCount(1, ItemType::Char), 5);
    EXPECT_EQ(UserData::GetCurrentTicketsCount(2, ItemType::Char), 0);
    EXPECT_EQ(UserData::GetCurrentTicketsCount(1001, ItemType::Weapon), 2);
    EXPECT_EQ(UserData::slotsController()->GetEquipedCharacterID(N::ClassCategory::Firearm), 1);
    EXPECT_EQ(UserData::slotsController()->GetEquipedWeaponID(N::ClassCategory::Firearm), 1001);
    EXPECT_TRUE(UserData::weaponsController()->IsAvailableWeapon(1002, 1));
    EXPECT_FALSE(UserData::weaponsController()->IsAvailableWeapon(1003, 1));
    EXPECT_FALSE(Store::ChestsController::Current()->AddItemLocal(Reward(HeroId(1), 1, true)).has_value());
}

// The routine changes the slot before its first wait, so the new ids can be read right after
// StartRoutine, with no frame pumped. Weapon 1003 is Melee while the slot is Firearm, which makes
// the class in the second request telling: it is 2, taken from the weapon, not 1 from the slot.
TEST_F(InventoryTest, EquipChangesTheSlotThenSendsTheHeroThenTheWeapon) {
    backend.Inventory("SlotsPlayer/SetCharacterInSlot", "{}");
    backend.Inventory("SlotsPlayer/SetWeaponInSlot", "{}");
    auto& slots = *UserData::slotsController();
    slots.StartRoutine(slots.SetCharacterAndWeaponInSlot(2, 1003));
    const auto slot = slots.GetSlot(N::ClassCategory::Firearm);
    EXPECT_EQ(slot->CharacterId, G(HeroId(2))) << "local change before any reply";
    EXPECT_EQ(slot->WeaponId, G(WeaponId(3)));
    ASSERT_TRUE(Pump([&] { return SlotRoutes().size() == 2; }));
    EXPECT_EQ(SlotRoutes(),
              (std::vector<std::string>{"SlotsPlayer/SetCharacterInSlot", "SlotsPlayer/SetWeaponInSlot"}));
    const auto requests = backend.Requests();
    EXPECT_NE(requests.back().body.find("\"Category\":2"), std::string::npos) << "the weapon's own class";
}

// Equipping takes the hero whose game id text is the id ("2", not "02" that reads as the same number
// and comes first) and the weapon by either id form: weapon 5 is the item "1005".
TEST_F(InventoryTest, EquipFindsTheHeroByTextAndTheWeaponByEitherIdForm) {
    // Hero 4 is built with the game id 2 and then has that text changed to 02. It stands before
    // the real hero 2 in the reply, so a search that compared numbers would stop at it and put
    // HeroId(4) in the slot.
    std::string lookalike = Item(HeroId(4), 2, 1, 0);
    const std::string two = "\"ClientScriptId\":\"2\"";
    lookalike.replace(lookalike.find(two), two.size(), "\"ClientScriptId\":\"02\"");
    backend.Inventory("CharactersPlayer/GetItems",
                      "[" + Hero(1) + "," + lookalike + "," + Hero(2) + "," + Hero(3) + "]");
    backend.Inventory("WeaponPlayer/GetItems", "[" + Weapon(1) + "," + Weapon(2) + "," + Weapon(3) + "," +
                                                   Item(WeaponId(5), 1005, 1, 0) + "]");
    // SetUp has already loaded both catalogues, so the changed replies take effect only after each
    // loader fetches again.
    for (auto* loader : std::initializer_list<Data::IServerDataLoader*>{&Data::ServerData::CharactersLoader(),
                                                                        &Data::ServerData::WeaponsLoader()}) {
        auto reload = host->StartCoroutine(loader->UpdateData());
        ASSERT_TRUE(Pump([&] { return !reload.Running(); }));
    }
    backend.Inventory("SlotsPlayer/SetCharacterInSlot", "{}");
    backend.Inventory("SlotsPlayer/SetWeaponInSlot", "{}");

    struct Case {
        int weaponID;
        std::string weapon;
    };
    auto& slots = *UserData::slotsController();
    // Ids 5 and 1005 both lead to WeaponId(5), and 2 leads to weapon 1002.
    for (const Case& c : {Case{5, WeaponId(5)}, Case{1005, WeaponId(5)}, Case{2, WeaponId(2)}}) {
        SCOPED_TRACE(c.weaponID);
        const std::size_t sent = SlotRoutes().size();
        auto routine = slots.StartRoutine(slots.SetCharacterAndWeaponInSlot(2, c.weaponID));
        const auto slot = slots.GetSlot(N::ClassCategory::Firearm);
        EXPECT_EQ(slot->CharacterId, G(HeroId(2)));
        EXPECT_EQ(slot->WeaponId, G(c.weapon));
        // Waiting for the end of the routine keeps the requests of one case from mixing with the
        // next. Each case adds exactly two, so the hero's body is second to last and the weapon's
        // is last.
        ASSERT_TRUE(Pump([&] { return !routine.Running(); }));
        ASSERT_EQ(SlotRoutes().size(), sent + 2);
        const auto requests = backend.Requests();
        EXPECT_NE(requests[requests.size() - 2].body.find(HeroId(2)), std::string::npos);
        EXPECT_NE(requests.back().body.find(c.weapon), std::string::npos);
    }
    EXPECT_EQ(UserData::slotsController()->GetEquipedWeaponID(N::ClassCategory::Firearm), 1002);
}

// The hero's request fails, so the routine ends without sending the weapon's. The local slot is
// not rolled back: it still holds hero 2 afterwards.
TEST_F(InventoryTest, AFailedHeroRequestSkipsTheWeaponRequestAndKeepsTheLocalChange) {
    backend.Fail("SlotsPlayer/SetCharacterInSlot");
    auto& slots = *UserData::slotsController();
    auto routine = slots.StartRoutine(slots.SetCharacterAndWeaponInSlot(2, 1002));
    ASSERT_TRUE(Pump([&] { return !routine.Running(); }));
    EXPECT_EQ(SlotRoutes(), (std::vector<std::string>{"SlotsPlayer/SetCharacterInSlot"}));
    EXPECT_EQ(slots.GetSlot(N::ClassCategory::Firearm)->CharacterId, G(HeroId(2)));
}

// Hero 2 is Firearm, a class that already has a slot, so the hero is added locally at level 0 with
// its three cards and nothing is fetched.
TEST_F(InventoryTest, HeroCardsForANewHeroOfAnOpenedClassAddTheHeroWithoutReload) {
    int ticketEvents = 0, newHeroEvents = 0;
    UserData::characterTickets()->TicketsUpdated.Add([&] { ++ticketEvents; });
    UserData::slotsController()->AddedNewCharacter.Add([&] { ++newHeroEvents; });
    const int loadsBefore = backend.Count("CharactersPlayer/GetProperties");

    UserData::UpdateLocalCharacterData(Reward(HeroId(2), 3, true));
    auto& cards = UserData::characterTickets()->GetData();
    ASSERT_EQ(cards.size(), 2u);
    EXPECT_EQ(cards.back()->ItemId, G(HeroId(2)));
    EXPECT_EQ(cards.back()->Count, 3);
    ASSERT_TRUE(cards.back()->Item);
    EXPECT_EQ(ticketEvents, 1);
    auto hero = UserData::charactersController()->GetCharacter(G(HeroId(2)));
    ASSERT_TRUE(hero);
    EXPECT_EQ(hero->Level->LevelNumber, 0);
    EXPECT_EQ(hero->LevelId, G(LevelId(HeroId(2), 0)));
    // A reload would start over the next frames, so a second is pumped before checking that the
    // load count is unchanged and that AddedNewCharacter stayed silent.
    PumpFor(1);
    EXPECT_EQ(backend.Count("CharactersPlayer/GetProperties"), loadsBefore);
    EXPECT_EQ(newHeroEvents, 0);

    // Cards of an owned hero only add to the count.
    UserData::UpdateLocalCharacterData(Reward(HeroId(1), 2, true));
    EXPECT_EQ(UserData::GetCurrentTicketsCount(1, ItemType::Char), 7);
    EXPECT_EQ(UserData::charactersController()->GetData().size(), 2u);
    EXPECT_EQ(ticketEvents, 2);
}

// Hero 3 is Melee and the player has no Melee slot yet, so the local data is not enough. Heroes,
// weapons and slots are fetched one after the other, and AddedNewCharacter is raised once.
TEST_F(InventoryTest, AHeroOfANewClassReloadsHeroesWeaponsAndSlotsInOrder) {
    int newHeroEvents = 0;
    UserData::slotsController()->AddedNewCharacter.Add([&] { ++newHeroEvents; });
    const std::size_t before = backend.Routes().size();
    UserData::UpdateLocalCharacterData(Reward(HeroId(3), 1, true));
    ASSERT_TRUE(Pump([&] { return newHeroEvents > 0; }));
    auto routes = backend.Routes();
    // Drops the requests made during SetUp, so that the comparison covers just those caused by the
    // reward.
    routes.erase(routes.begin(), routes.begin() + static_cast<long>(before));
    EXPECT_EQ(routes,
              (std::vector<std::string>{"CharactersPlayer/GetProperties", "WeaponPlayer/GetProperties",
                                        "SlotsPlayer/GetSlotCharacters"}));
    PumpFor(1);
    EXPECT_EQ(newHeroEvents, 1);
}

// A new weapon starts at level 0 with the reward's four cards, and two preference keys built from
// the class name are written: one holds the weapon's id, the other marks the class. A class with
// no added weapon, such as Pyro, gives no value.
TEST_F(InventoryTest, WeaponCardsForANewWeaponAddItAndMarkItsClass) {
    int weaponEvents = 0;
    UserData::weaponsController()->WeaponDataUpdated.Add([&] { ++weaponEvents; });
    auto& prefs = Engine::Preferences::Current();

    UserData::UpdateLocalWeaponData(Reward(WeaponId(3), 4, false));
    auto weapon = UserData::weaponsController()->GetWeapon(G(WeaponId(3)));
    ASSERT_TRUE(weapon);
    EXPECT_EQ(weapon->Level->LevelNumber, 0);
    EXPECT_EQ(weapon->Category, N::ClassCategory::Melee);
    EXPECT_EQ(UserData::GetCurrentTicketsCount(1003, ItemType::Weapon), 4);
    EXPECT_EQ(prefs.GetString("Melee_LastWeaponAddedKey"), WeaponId(3));
    EXPECT_TRUE(prefs.HasKey("NewWepon_Melee"));
    EXPECT_EQ(UserData::weaponsController()->GetLastAddedWeaponInCategory(N::ClassCategory::Melee),
              G(WeaponId(3)));
    EXPECT_FALSE(UserData::weaponsController()->GetLastAddedWeaponInCategory(N::ClassCategory::Pyro));
    EXPECT_EQ(weaponEvents, 1);

    // An owned weapon: more cards, no key, the event all the same.
    UserData::UpdateLocalWeaponData(Reward(WeaponId(1), 1, false));
    EXPECT_EQ(UserData::GetCurrentTicketsCount(1001, ItemType::Weapon), 3);
    EXPECT_FALSE(prefs.HasKey("Firearm_LastWeaponAddedKey"));
    EXPECT_EQ(weaponEvents, 2);
}

// The hero's upgrade takes 4 of 5 cards and 100 of 150 gold, leaving 1 and 50, and moves both the
// level number and LevelId from level 0 to 1. The weapon's takes both of its cards and costs 80
// with 50 left, so the local gold stops at 0 instead of going to -30.
TEST_F(InventoryTest, PaidUpgradesTakeCardsRaiseTheLevelAndTakeGold) {
    UserData::profileController()->CurrentProfile()->SoftCurrencyCount = 150;
    Data::StoreItemData hero;
    hero.ID = 1;
    hero.ticketsToUpgrade = 4;
    hero.goldToUpgrade = 100;
    UserData::BuyItemUpgrade(hero, ItemType::Char);
    EXPECT_EQ(UserData::GetCurrentTicketsCount(1, ItemType::Char), 1);
    EXPECT_EQ(UserData::GetItemLevelByID(1, ItemType::Char), 1);
    EXPECT_EQ(UserData::charactersController()->GetCharacter(G(HeroId(1)))->LevelId,
              G(LevelId(HeroId(1), 1)));
    EXPECT_EQ(UserData::CurrentGold(), 50);

    Data::StoreItemData weapon;
    weapon.ID = 1001;
    weapon.ticketsToUpgrade = 2;
    weapon.goldToUpgrade = 80;
    UserData::BuyItemUpgrade(weapon, ItemType::Weapon);
    EXPECT_EQ(UserData::GetCurrentTicketsCount(1001, ItemType::Weapon), 0);
    EXPECT_EQ(UserData::GetItemLevelByID(1001, ItemType::Weapon), 1);
    EXPECT_EQ(UserData::CurrentGold(), 0)
        << "the backend booked it; the local copy follows, never below nothing";
}

TEST_F(InventoryTest, FirstUpgradableClassNeedsAnOwnedHeroAndEnoughCards) {
    auto& cards = *UserData::characterTickets();
    EXPECT_EQ(cards.GetFirstCategoryWithUpgradableHero(), N::ClassCategory::Firearm) << "5 cards, 4 needed";
    cards.RemoveTickets(1, 2);
    EXPECT_FALSE(cards.GetFirstCategoryWithUpgradableHero()) << "3 cards";
    // Plenty of cards of a hero not owned do not count; gold is not looked at.
    cards.AddItemLocal(Reward(HeroId(3), 50, true));
    UserData::profileController()->CurrentProfile()->SoftCurrencyCount = 0;
    EXPECT_FALSE(cards.GetFirstCategoryWithUpgradableHero());
    // 3 + 1 = 4 cards, exactly the price: a count equal to the price is enough, even with gold at
    // 0.
    cards.AddItemLocal(Reward(HeroId(1), 1, true));
    EXPECT_EQ(cards.GetFirstCategoryWithUpgradableHero(), N::ClassCategory::Firearm);
}

// Adding 1002 gives Firearm two weapons, and the first, 1001, is Simple, so the class is found.
TEST_F(InventoryTest, SecondWeaponClassNeedsTwoWeaponsWithASimpleFirst) {
    auto& weapons = *UserData::weaponsController();
    EXPECT_FALSE(weapons.HaveJustTwoWeaponsInSomethingSlot());
    weapons.AddItemById(G(WeaponId(2)));
    EXPECT_EQ(weapons.GetCategoryWithJustTwoWeapons(), N::ClassCategory::Firearm);
    // A Melee class whose first weapon is Middle does not count, even with two weapons.
    weapons.Data().erase(weapons.Data().begin(), weapons.Data().end());
    weapons.AddItemById(G(WeaponId(3)));
    weapons.AddItemById(G(WeaponId(1)));
    // Weapon 1001 is Firearm, so its record is moved to Melee by hand. That class then has two
    // weapons, the Middle 1003 ahead of the Simple 1001, and the order decides the result.
    weapons.Data().back()->Category = N::ClassCategory::Melee;
    EXPECT_FALSE(weapons.GetCategoryWithJustTwoWeapons());
}

// Weapon 1001 already has a card record, so its update leaves the list at one. Weapon 1002 has
// none and gets a record with a count of 0, though the player does not own it.
TEST_F(InventoryTest, BoosterUpdateAddsAnEmptyWeaponCardRecordOnce) {
    auto& boosters = *UserData::boostersController();
    boosters.UpdateLocalData(G(WeaponId(1)));
    EXPECT_EQ(UserData::weaponTickets()->GetData().size(), 1u);
    boosters.UpdateLocalData(G(WeaponId(2)));
    ASSERT_EQ(UserData::weaponTickets()->GetData().size(), 2u);
    EXPECT_EQ(UserData::weaponTickets()->GetData().back()->Count, 0);
    EXPECT_EQ(UserData::weaponTickets()->GetData().back()->ItemId, G(WeaponId(2)));
}

// This controller is created here and not initialised, so running its UpdateData must end without
// raising OnDataLoaded. The pumped second gives a late report time to arrive.
TEST_F(InventoryTest, AControllerThatWasNeverInitialisedDoesNotReload) {
    Store::ChestsController chests;
    int reports = 0;
    chests.OnDataLoaded.Add([&] { ++reports; });
    host->StartCoroutine(chests.UpdateData());
    PumpFor(1);
    EXPECT_EQ(reports, 0);
}

}  // namespace
}  // namespace Quornix::Testing

/*
 * Builds the JSON replies of a test backend for a small inventory and signs a player in on top of
 * them. The string helpers nest: Item embeds Levels, Hero adds Allowed, and Owned and Cards wrap
 * an item's JSON into a player's record. Ids are computed from small numbers, so a test can name
 * the same record as the replies do. SetUpInventory registers the replies, loads the catalogue,
 * puts in the prices and then initialises the user data, so a test has to call it before using
 * either kind of data.
 */
#pragma once
#include <string>

#include "data/ServerData.h"
#include "tests/game/SignInFixture.h"

namespace Quornix::Testing {

// A signed-in player with a small catalogue: heroes 1 and 2 (Firearm; Simple and Middle) and 3 (Melee),
// weapons 1001 and 1002 (Firearm, Simple) and 1003 (Melee, Middle). The player owns hero 1 with five
// cards and weapon 1001 with two cards; the one slot (Firearm) holds both. Level 1 of a Simple item costs
// four cards and 100 gold.
class InventoryFixture : public SignInFixture {
protected:
    using Guid = VantrelLab::Nivorn::Guid;

    // The number becomes the last digit of the id, so it must lie between 0 and 9 for the text to
    // keep its 36 characters.
    static std::string HeroId(int n) { return "11111111-0000-0000-0000-00000000000" + std::to_string(n); }
    static std::string WeaponId(int n) { return "22222222-0000-0000-0000-00000000000" + std::to_string(n); }
    // Replaces the first four characters with 3333 and writes the level at index 32, which leaves
    // the item's last digits in place: level 1 of HeroId(1) is
    // 33331111-0000-0000-0000-000000001001. The level must be a single digit.
    static std::string LevelId(const std::string& item, int level) {
        return "3333" + item.substr(4, 28) + std::to_string(level) + item.substr(33);
    }
    // The parse result is dereferenced directly, so the text must be a well-formed id.
    static Guid G(const std::string& text) { return *Guid::Parse(text); }

    static std::string Levels(const std::string& item) {
        std::string rows;
        for (int level = 0; level < 3; ++level)
            rows += std::string(level ? "," : "") + R"({"Id":")" + LevelId(item, level) + R"(","ItemId":")" +
                    item + R"(","LevelNumber":)" + std::to_string(level) + "}";
        return "[" + rows + "]";
    }
    // The extra text goes between the Levels array and the closing brace, so it must bring its own
    // leading comma, as the result of Allowed does.
    static std::string Item(const std::string& id, int scriptId, int category, int rarity,
                            std::string extra = "") {
        return R"({"Id":")" + id + R"(","ClientScriptId":")" + std::to_string(scriptId) +
               R"(","Name":"item )" + std::to_string(scriptId) + R"(","Rarity":)" + std::to_string(rarity) +
               R"(,"Category":)" + std::to_string(category) + R"(,"Levels":)" + Levels(id) + extra + "}";
    }
    static std::string Allowed(const std::string& hero, std::initializer_list<std::string> weapons) {
        std::string pairs;
        for (const auto& w : weapons)
            pairs += std::string(pairs.empty() ? "" : ",") + R"({"CharacterId":")" + hero +
                     R"(","WeaponId":")" + w + "\"}";
        return R"(,"AvailableWeapons":[)" + pairs + "]";
    }
    static std::string Hero(int n) {
        const int category = n == 3 ? 2 : 1;
        const int rarity = n == 2 ? 1 : 0;
        return Item(
            HeroId(n), n, category, rarity,
            n == 3 ? Allowed(HeroId(n), {WeaponId(3)}) : Allowed(HeroId(n), {WeaponId(1), WeaponId(2)}));
    }
    static std::string Weapon(int n) { return Item(WeaponId(n), 1000 + n, n == 3 ? 2 : 1, n == 3 ? 1 : 0); }
    static std::string Owned(const std::string& item, const std::string& itemJson, int category) {
        return R"({"ItemId":")" + item + R"(","LevelId":")" + LevelId(item, 0) + R"(","Category":)" +
               std::to_string(category) + R"(,"Item":)" + itemJson + R"(,"Level":{"Id":")" +
               LevelId(item, 0) + R"(","ItemId":")" + item + R"(","LevelNumber":0}})";
    }
    static std::string Cards(const std::string& item, const std::string& itemJson, int count) {
        return R"({"ItemId":")" + item + R"(","Count":)" + std::to_string(count) + R"(,"Item":)" + itemJson +
               "}";
    }

    void SetUpInventory() {
        backend.Inventory("CharactersPlayer/GetItems", "[" + Hero(1) + "," + Hero(2) + "," + Hero(3) + "]");
        backend.Inventory("WeaponPlayer/GetItems", "[" + Weapon(1) + "," + Weapon(2) + "," + Weapon(3) + "]");
        backend.Inventory("CharactersPlayer/GetProperties", "[" + Owned(HeroId(1), Hero(1), 1) + "]");
        backend.Inventory("WeaponPlayer/GetProperties", "[" + Owned(WeaponId(1), Weapon(1), 1) + "]");
        backend.Inventory("TicketsPlayer/GetCharacterProperties", "[" + Cards(HeroId(1), Hero(1), 5) + "]");
        backend.Inventory("TicketsPlayer/GetWeaponProperties", "[" + Cards(WeaponId(1), Weapon(1), 2) + "]");
        backend.Inventory("SlotsPlayer/GetSlotCharacters", R"([{"Category":1,"CharacterId":")" + HeroId(1) +
                                                               R"(","WeaponId":")" + WeaponId(1) + "\"}]");
        // The replies above must be in place before this load asks for them. If the wait fails,
        // ASSERT_TRUE leaves this method, and when SetUp made the call, GoogleTest does not run
        // the test body.
        Data::ServerData::LoadAllData();
        ASSERT_TRUE(Pump([] { return Data::ServerData::IsReady(); }));
        namespace N = VantrelLab::Nivorn;
        // After the rarity come gold and then cards: 100 and 4 for Simple, 200 and 8 for Middle.
        Data::ServerData::SetAllTicketsPrices(Data::MakeTable(N::RecordList<N::Tickets::TicketPriceModel>{
            std::make_shared<N::Tickets::TicketPriceModel>(Guid::New(), 1, N::RarityLevel::Simple, 100, 4),
            std::make_shared<N::Tickets::TicketPriceModel>(Guid::New(), 1, N::RarityLevel::Middle, 200, 8)}));
        backend.AddAccount("NativeAuth", device, {3});
        Data::UserData::Init(*host);
        ASSERT_TRUE(Pump([] { return Data::UserData::IsReady(); }));
    }

    static VantrelLab::Nivorn::Chests::ChestRewardInfo Reward(const std::string& item, int cards, bool hero) {
        using R = VantrelLab::Nivorn::Chests::ChestRewardInfo;
        return R(0, G(item), hero ? R::RewardType::Character : R::RewardType::Weapon, cards);
    }
};

}  // namespace Quornix::Testing

/*
 * Loads a small, hand-written catalogue through the real load step and then queries it through
 * ServerData and CharsStaticLib. SetUp replaces some of the default replies before the step sends
 * its requests, and the step must succeed before a test body runs. The tests pin down how ids are
 * matched, which queries give an empty result and which fall back to a substitute, and what is
 * logged when something is not found. Expected values come from the JSON in SetUp, or from the
 * fixture's default replies where SetUp leaves a route alone.
 */
#include "data/CharsStaticLib.h"
#include "data/ServerData.h"
#include "data/ServerDataLoadStep.h"
#include "tests/fixtures/data/DataFixture.h"

namespace Quornix::Testing {

using Data::CharsStaticLib;
using Data::ItemType;
using Data::ServerData;

class CatalogueQueriesTest : public DataFixture {
protected:
    // The replies are chosen for their edges: hero 7 has its id written as "007" and has level
    // rows 1, 2 and 8 only, heroes 3, 5 and 6 have no rows, and the four heroes have four
    // different rarities. Changing a row here shifts the expected numbers in several tests.
    void SetUp() override {
        // Heroes: "007" (Simple, rows 1..8), "3" Middle, "5" Epic, "6" Special with black blood.
        backend->On("CharactersPlayer/GetItems", R"([
            {"Id":"00000000-0000-0000-0000-000000000007","ClientScriptId":"007","Name":"Seven","Rarity":0,
             "Levels":[{"LevelNumber":1,"CharacterHP":100},{"LevelNumber":2,"CharacterHP":120},
                       {"LevelNumber":8,"CharacterHP":300,"PowerLevel":9}],
             "AvailableWeapons":[{"CharacterId":"00000000-0000-0000-0000-000000000007",
                                  "WeaponId":"00000000-0000-0000-0000-000000000005"}]},
            {"Id":"00000000-0000-0000-0000-000000000003","ClientScriptId":"3","Name":"Mario","Rarity":1},
            {"Id":"00000000-0000-0000-0000-000000000005","ClientScriptId":"5","Name":"Batcula","Rarity":2},
            {"Id":"00000000-0000-0000-0000-000000000006","ClientScriptId":"6","Name":"Cat","Rarity":3,"BloodColor":1}])");
        backend->On("OfferPlayer/GetAllOffers", R"([{"BillingId":"gems_small","OfferTypeName":0},
                                                           {"BillingId":"chest_pack","OfferTypeName":1}])");
        backend->On("ProgressLevelsPlayer/GetRanks",
                    R"([{"Number":1,"Scores":10},{"Number":2,"Scores":20}])");
        backend->On("TicketsPlayer/GetPrices", R"([{"Level":1,"Rarity":0,"CurrencyValue":50,"TicketsValue":2},
                                                          {"Level":2,"Rarity":0,"CurrencyValue":90,"TicketsValue":4}])");
        step = Add<Data::ServerDataLoadStep>("Load");
        // ProcessStep only begins the load; frames are stepped until the state leaves IN_PROGRESS.
        // The assert then stops the test before it queries tables that were not filled.
        step->ProcessStep();
        StepUntil([&] { return step->state != Foundation::GameStartStep::State::IN_PROGRESS; });
        ASSERT_EQ(step->state, Foundation::GameStartStep::State::SUCCESS);
    }
    static Nv::Guid G(int n) {
        // The text ends in eleven zeros plus the number, which makes the twelve digits of a Guid's
        // last group only for 0 to 9. A two-digit number would make the group too long, and the
        // unchecked dereference relies on a successful parse.
        return *Nv::Guid::Parse("00000000-0000-0000-0000-00000000000" + std::to_string(n));
    }
    Data::ServerDataLoadStep* step = nullptr;
};

// "007" read as a number is 7, so the Guid and maximum level queries find the hero, while
// GetItemModel compares the text "7" with "007" and finds nothing. The maximum is 8, the highest
// level number, not 3, the count of rows. An unknown id gives the rarity Simple, and a missing
// Guid gives the id 0.
TEST_F(CatalogueQueriesTest, IdsMatchByNumberOrByText) {
    EXPECT_EQ(ServerData::GetItemGuid(ItemType::Char, 7), G(7));       // by number
    EXPECT_EQ(ServerData::GetItemMaxLevelByID(ItemType::Char, 7), 8);  // by number
    EXPECT_EQ(ServerData::GetItemModel(ItemType::Char, 7), nullptr);   // by text
    EXPECT_EQ(ServerData::GetRarityByID(ItemType::Char, 6), Nv::RarityLevel::Special);
    EXPECT_EQ(ServerData::GetRarityByID(ItemType::Weapon, -1), Nv::RarityLevel::Simple);
    EXPECT_EQ(ServerData::GetItemID(ItemType::Char, G(3)), 3);
    EXPECT_EQ(ServerData::GetItemID(ItemType::Char, std::nullopt), 0);
    // G(5) is also the Guid of the weapon 1005, so the item type alone decides which catalogue is
    // searched.
    EXPECT_EQ(ServerData::GetRarityByGuid(ItemType::Char, G(5)), Nv::RarityLevel::Epic);
    // Weapon is the default catalogue of GetItemGuid: the weapon 1005 of the default replies.
    EXPECT_EQ(ServerData::GetItemGuid(ItemType::Weapon, 1005), G(5));
}

TEST_F(CatalogueQueriesTest, NotFoundIsAnEmptyResultWithOneLogLine) {
    // Lines captured while the catalogue loaded are dropped first, so that the count of one below
    // belongs to the single query before it.
    app->GetLog().ClearCaptured();
    EXPECT_EQ(ServerData::GetItemGuid(ItemType::Char, 99), std::nullopt);
    EXPECT_EQ(app->GetLog().Captured().size(), 1u);
    EXPECT_EQ(ServerData::GetItemMaxLevelByID(ItemType::Char, 99), std::nullopt);
    EXPECT_EQ(ServerData::Characters().GetBloodColor(99), std::nullopt);
    EXPECT_EQ(ServerData::Characters().GetAvailableWeapons(99), std::nullopt);
    EXPECT_EQ(ServerData::TicketPrices().GetTicketsToUpgrade(9, Nv::RarityLevel::Epic), std::nullopt);
    // This query returns a plain int, so it reports an unknown Guid as 0 instead of an empty
    // optional. Hero ids in the default replies also include 0, so a caller can't tell the two
    // apart by the number alone.
    EXPECT_EQ(ServerData::GetItemID(ItemType::Weapon, G(9)), 0);
}

TEST_F(CatalogueQueriesTest, HeroQueries) {
    auto count = [](int power) { return ServerData::Characters().GetPowerChars(power).size(); };
    // The pool grows with the power: one hero at 3, three at 7 and still three at 99, all four at
    // 100. The pair 99 and 100 fixes the exact edge of the last step.
    EXPECT_EQ(count(3), 1u);
    EXPECT_EQ(count(7), 3u);
    EXPECT_EQ(count(99), 3u);
    EXPECT_EQ(count(100), 4u);
    EXPECT_EQ(CharsStaticLib::GetBloodNameByChar(6), "Black");
    const auto weapons = ServerData::Characters().GetAvailableWeapons(G(7));
    // The result is an optional around a pointer to the list, so both layers are checked before
    // the double dereference below.
    ASSERT_TRUE(weapons && *weapons);
    EXPECT_EQ((**weapons)[0]->WeaponId, G(5));
    // Twenty draws check only that each result belongs to the permitted set; they say nothing
    // about how evenly the ids are spread.
    for (int i = 0; i < 20; ++i) {
        const int id = ServerData::Characters().GetRandomCharacterID();
        EXPECT_TRUE(id == 7 || id == 3 || id == 5 || id == 6) << id;
        const int education = CharsStaticLib::GetRandomSkinIdEducation();
        // Of these ids only 6 is a hero in this catalogue, so the education skins are not drawn
        // from the loaded heroes.
        EXPECT_TRUE(education == 10 || education == 6 || education == 9 || education == 17) << education;
    }
}

TEST_F(CatalogueQueriesTest, SkinsAndLevelRowsFallBackWithALogLine) {
    EXPECT_EQ(CharsStaticLib::GetSkinName(6), "Character/Cat");
    // No hero has the id 2, so the query answers with the Fatcop skin and logs the miss. A caller
    // gets a usable path but can't see from it that the id was unknown.
    EXPECT_EQ(CharsStaticLib::GetSkinName(2), "Character/Fatcop");
    EXPECT_TRUE(LogHas("[CharsStaticLib::GetSkinName] нет персонажа с таким ID 2"));
    EXPECT_TRUE(Prefs().HasKey("CharsList"));
    // The model comes back as a shared pointer to a more general type, and the cast gives null if
    // it is not a hero; hence the assert before use.
    const auto hero = std::dynamic_pointer_cast<Nv::Characters::CharacterItemModel>(
        ServerData::GetItemModel(ItemType::Char, G(7)));
    ASSERT_TRUE(hero);
    // Level 9 does not exist, so the row for level 1 is returned with a log line, not the nearest
    // row, 8.
    const auto row = CharsStaticLib::FindLevelModelInItem(hero, 9);
    ASSERT_TRUE(row);
    EXPECT_EQ(row->LevelNumber, 1);
    EXPECT_TRUE(LogHas("Не найден уровень 9 у персонажа Seven"));
    EXPECT_EQ(CharsStaticLib::FindLevelModelInItem(hero, 8)->CharacterHP, 300);
    const auto noRows = std::dynamic_pointer_cast<Nv::Characters::CharacterItemModel>(
        ServerData::GetItemModel(ItemType::Char, 3));
    // With no rows at all there is nothing to fall back to, so the result is null, unlike the
    // missing level above.
    EXPECT_EQ(CharsStaticLib::FindLevelModelInItem(noRows, 1), nullptr);
    EXPECT_TRUE(LogHas("Уровани модели персонажа Mario isNull = True"));
    EXPECT_EQ(CharsStaticLib::GetMaxHP(99, 1), std::nullopt);
}

TEST_F(CatalogueQueriesTest, TablesOffersRanksAndPrices) {
    // The two offers differ in OfferTypeName, and only the one of type 1 can be found here,
    // although both arrived in the same reply.
    EXPECT_EQ(ServerData::TryGetOffer("gems_small"), nullptr);
    ASSERT_TRUE(ServerData::TryGetOffer("chest_pack"));
    EXPECT_EQ(ServerData::GetProgressRankModel(2)->Scores, 20);
    EXPECT_EQ(ServerData::GetProgressRankModel(3), nullptr);
    EXPECT_EQ(ServerData::TicketPrices().GetCurrencyToUpgrade(2, Nv::RarityLevel::Simple), 90);
    EXPECT_EQ(ServerData::TicketPrices().GetTicketsToUpgrade(1, Nv::RarityLevel::Simple), 2);
    // The maximum is taken from the price rows: Simple has rows for levels 1 and 2, which gives 2.
    EXPECT_EQ(ServerData::TicketPrices().GetMaxLevelInRarity(Nv::RarityLevel::Simple), 2);
}

}  // namespace Quornix::Testing

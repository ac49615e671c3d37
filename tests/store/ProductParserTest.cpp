/*
 * Checks how ProductParser decides whether an offer is open to a player and which kind of offer it
 * is. Condition builds single conditions for a table of start and end rules, which
 * IsOfferAvailable answers for a given level; a second test covers the mapping of kinds to types.
 * The last test reads the game's own offers file and puts a few of its offers through both
 * methods, so a change to that data can fail it too.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "store/bank/ProductParser.h"
#include "tests/fixtures/paths/CheckoutPaths.h"

namespace Quornix::Testing {

namespace Offers = VantrelLab::Nivorn::Offers;
using Quornix::Store::ZarrnOffers::OfferType;
using Quornix::Store::ZarrnOffers::ProductParser;
using Rule = Offers::OfferCondition::Rule;

// Gives back a shared pointer because an offer's list of conditions holds its entries that way.
std::shared_ptr<Offers::OfferCondition> Condition(Rule rule, Offers::OfferVariables variable,
                                                  Offers::OfferComparisons comparison, int value) {
    auto condition = std::make_shared<Offers::OfferCondition>();
    condition->ConditionRule = rule;
    condition->OfferVariable = variable;
    condition->OfferComparisons = comparison;
    condition->OfferValue = value;
    return condition;
}

TEST(ProductParserTest, ConditionsTable) {
    using V = Offers::OfferVariables;
    using C = Offers::OfferComparisons;
    // The level counts from 0, while the conditions compare the level as shown, one higher: level
    // 4 meets ">= 5" because 4 + 1 = 5, and level 5 fails "not equal 6".
    struct Case {
        const char* what;
        std::vector<std::shared_ptr<Offers::OfferCondition>> conditions;
        int level;
        bool available;
    };
    // Every start condition has to hold, while an end condition that holds closes the offer. At
    // level 5 the pair ">= 2" and "= 9" compares 6 with both and fails on the second. The
    // AnyOfferBuy rows behave as with a count of 0: "= 0" holds and ends the offer, "> 0" does
    // not.
    const std::vector<Case> cases = {
        {"level >= 5 holds from level 4", {Condition(Rule::Start, V::Level, C::GreaterOrEqualTo, 5)}, 4, true},
        {"level >= 5 not at level 3", {Condition(Rule::Start, V::Level, C::GreaterOrEqualTo, 5)}, 3, false},
        {"end AnyOfferBuy = 0 never", {Condition(Rule::End, V::AnyOfferBuy, C::Equal, 0)}, 10, false},
        {"end AnyOfferBuy > 0 unaffected", {Condition(Rule::End, V::AnyOfferBuy, C::GreaterThan, 0)}, 0, true},
        {"only end conditions, none holding",
         {Condition(Rule::End, V::Level, C::GreaterThan, 20), Condition(Rule::End, V::Level, C::LessThan, 1)},
         5, true},
        {"one failing start of two",
         {Condition(Rule::Start, V::Level, C::GreaterOrEqualTo, 2), Condition(Rule::Start, V::Level, C::Equal, 9)},
         5, false},
        {"not equal", {Condition(Rule::Start, V::Level, C::NotEqual, 6)}, 5, false},
        {"less or equal", {Condition(Rule::Start, V::Level, C::LessOrEqualTo, 6)}, 5, true},
        {"unknown comparison never holds", {Condition(Rule::Start, V::Level, static_cast<C>(42), 6)}, 5, false},
    };
    for (const auto& c : cases) {
        ProductParser::Conditions conditions = c.conditions;
        EXPECT_EQ(ProductParser::IsOfferAvailable(conditions, c.level), c.available) << c.what;
    }
    // A default Conditions and one holding an empty list both leave the offer open, even at level
    // 0.
    EXPECT_TRUE(ProductParser::IsOfferAvailable(ProductParser::Conditions{}, 0)) << "no conditions";
    EXPECT_TRUE(ProductParser::IsOfferAvailable(ProductParser::Conditions{std::vector<std::shared_ptr<Offers::OfferCondition>>{}}, 0));
}

TEST(ProductParserTest, OfferKindsMapToTypesAndAnUnknownKindToNone) {
    EXPECT_EQ(ProductParser::GetOfferType(Offers::OfferVariats::ChestOffer), OfferType::Chest);
    EXPECT_EQ(ProductParser::GetOfferType(Offers::OfferVariats::CharacterOffer), OfferType::Item);
    EXPECT_EQ(ProductParser::GetOfferType(Offers::OfferVariats::GoldDailyOffer), OfferType::Gold);
    // A known kind can map to None too; it shares that answer with the number outside the enum
    // below.
    EXPECT_EQ(ProductParser::GetOfferType(Offers::OfferVariats::RealToHardOffer), OfferType::None);
    EXPECT_EQ(ProductParser::GetOfferType(static_cast<Offers::OfferVariats>(17)), OfferType::None);
}

TEST(ProductParserTest, TheGameDataOffersApplyByTheirConditions) {
    std::ifstream file(SourceDir() / "assets/gamedata/offers.json");
    std::stringstream text;
    text << file.rdbuf();
    const auto read = VantrelLab::Nivorn::ReadJson<VantrelLab::Nivorn::RecordList<Offers::OfferModel>>(text.str());
    ASSERT_TRUE(read.value);
    std::map<std::string, std::shared_ptr<Offers::OfferModel>> byId;
    // Offers without a billing id share the empty key, so the last of them wins; the tests use
    // named ids only.
    for (const auto& offer : *read.value) byId[offer->BillingId.value_or("")] = offer;
    // Has to come first: operator[] on a missing id would insert a null pointer, which the lines
    // below would dereference.
    for (const char* id : {"chestoffer2", "chestoffer3", "cardoffer1"}) ASSERT_TRUE(byId.count(id)) << id;
    // Levels 3 and 4 bracket the start of this offer, which opens at the shown level 5.
    EXPECT_FALSE(ProductParser::IsOfferAvailable(byId["chestoffer2"]->Conditions, 3));
    EXPECT_TRUE(ProductParser::IsOfferAvailable(byId["chestoffer2"]->Conditions, 4));
    EXPECT_FALSE(ProductParser::IsOfferAvailable(byId["chestoffer3"]->Conditions, 30));
    EXPECT_TRUE(ProductParser::IsOfferAvailable(byId["cardoffer1"]->Conditions, 0));
    EXPECT_EQ(ProductParser::GetOfferType(byId["cardoffer1"]->OfferTypeName), OfferType::Item);
    EXPECT_EQ(ProductParser::GetOfferType(byId["chestoffer2"]->OfferTypeName), OfferType::Chest);
}

}  // namespace Quornix::Testing

/*
 * Maps backend offer kinds to store types and decides whether an offer's conditions admit the
 * player, testing each condition against the level.
 */
#include "store/ProductParser.h"

#include "data/UserData.h"

namespace Quornix::Store::ZarrnOffers {

namespace Offers = VantrelLab::Nivorn::Offers;

OfferType ProductParser::GetOfferType(Offers::OfferVariats kind) {
    switch (kind) {
        case Offers::OfferVariats::ChestOffer: return OfferType::Chest;
        case Offers::OfferVariats::CharacterOffer: return OfferType::Item;
        case Offers::OfferVariats::GoldDailyOffer: return OfferType::Gold;
        // Any other kind becomes None rather than an error.
        default: return OfferType::None;
    }
}

bool ProductParser::IsOfferAvailable(const Conditions& conditions) {
    return IsOfferAvailable(conditions, Data::UserData::CurrentLevel());
}

bool ProductParser::IsOfferAvailable(const Conditions& conditions, int currentLevel) {
    if (!conditions || conditions->empty()) return true;
    // Every condition that is not an End rule must hold, while a single End that holds closes the
    // offer. With a start of at least 5 and an end of at least 10, compared values 5 to 9 pass.
    // Empty entries count for neither side.
    bool startsHold = true;
    bool anyEndHolds = false;
    for (const auto& condition : *conditions) {
        if (!condition) continue;
        const bool holds = CheckCondition(*condition, currentLevel);
        if (condition->ConditionRule == Offers::OfferCondition::Rule::End)
            anyEndHolds = anyEndHolds || holds;
        else
            startsHold = startsHold && holds;
    }
    return startsHold && !anyEndHolds;
}

bool ProductParser::CheckCondition(const Offers::OfferCondition& condition, int currentLevel) {
    // Offers are only looked at for a player without a bought offer, so AnyOfferBuy is 0 here.
    const int left = condition.OfferVariable == Offers::OfferVariables::Level ? currentLevel + 1 : 0;
    // The level is compared one higher than it is stored: a current level of 4 satisfies
    // GreaterOrEqualTo 5.
    const int right = condition.OfferValue;
    switch (condition.OfferComparisons) {
        case Offers::OfferComparisons::Equal: return left == right;
        case Offers::OfferComparisons::NotEqual: return left != right;
        case Offers::OfferComparisons::LessThan: return left < right;
        case Offers::OfferComparisons::GreaterThan: return left > right;
        case Offers::OfferComparisons::LessOrEqualTo: return left <= right;
        case Offers::OfferComparisons::GreaterOrEqualTo: return left >= right;
    }
    // A comparison outside the listed values does not hold, so it blocks a start condition but
    // never triggers an End.
    return false;
}

}  // namespace Quornix::Store::ZarrnOffers

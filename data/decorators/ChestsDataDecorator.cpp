/*
 * Tells what a chest holds by finding its record through Find, which logs a miss, and then reading
 * or adding up its fields.
 */
#include "data/decorators/ChestsDataDecorator.h"

#include "platform/engine/core/Log.h"

namespace Quornix::Data {

namespace N = VantrelLab::Nivorn;

std::shared_ptr<N::Chests::ChestItemModel> ChestsDataDecorator::Find(const Guid& chestId) const {
    auto chest = GetChest(chestId);
    if (!chest) Engine::Log::Error("[Chests] The chest catalogue has no chest " + chestId.ToString());
    return chest;
}

N::RarityLevel ChestsDataDecorator::GetRarity(const Guid& chestId) const {
    const auto chest = Find(chestId);
    return chest ? chest->Rarity : N::RarityLevel::Simple;
}

// Several rules may name the same rarity, so their counts are added: rules of 3 and 2 cards give
// 5. A known chest without rules gives 0 with no log line.
int ChestsDataDecorator::GetCardCount(const Guid& chestId, N::RarityLevel cardRarity) const {
    const auto chest = Find(chestId);
    if (!chest || !chest->ChestActions) return 0;
    int count = 0;
    for (const auto& rule : *chest->ChestActions)
        if (rule && rule->Rarity == cardRarity) count += rule->CardCount;
    return count;
}

int ChestsDataDecorator::GetCurrency(const Guid& chestId, CurrencyType currency) const {
    const auto chest = Find(chestId);
    if (!chest) return 0;
    // Gems are the fallback, so a new currency type would read as gems here.
    return currency == CurrencyType::Gold ? chest->SoftCurrencyCount : chest->HardCurrencyCount;
}

int ChestsDataDecorator::GetExp(const Guid& chestId) const {
    const auto chest = Find(chestId);
    return chest ? chest->ExperienceCount : 0;
}

}  // namespace Quornix::Data

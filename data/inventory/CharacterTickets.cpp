/*
 * Supplies the request for the hero cards, adds rewarded cards to the local records and looks for
 * a hero ready to level up. The search joins the cards held here with the owned heroes from
 * UserData and the price rows from ServerData.
 */
#include "data/inventory/CharacterTickets.h"

#include "backend/client/ServerAPI.h"
#include "data/UserData.h"

namespace Quornix::Data {

CharacterTickets::Handle CharacterTickets::GetDataResponse() {
    return VantrelLab::Nivorn::Client::ServerAPI::Tickets().GetCharacterProperties();
}

std::optional<CharacterTickets::Guid> CharacterTickets::AddItemLocal(const Reward& reward) {
    const Guid item = AddCards(reward);
    // Raised after the count has changed, so listeners read the new number.
    OnTicketsUpdated();
    return item;
}

std::optional<VantrelLab::Nivorn::ClassCategory> CharacterTickets::GetFirstCategoryWithUpgradableHero()
    const {
    const CharactersController* heroes = UserData::charactersController();
    const auto prices = ServerData::AllTicketsPrices();
    if (!heroes || !prices) return std::nullopt;
    for (const auto& card : _data) {
        if (!card) continue;
        for (const auto& owned : heroes->GetData()) {
            if (!owned || owned->ItemId != card->ItemId || !owned->Level || !owned->Item) continue;
            for (const auto& price : *prices) {
                // The price row is that of the target level: a hero at level 2 needs the row for
                // 3.
                if (!price || price->Level != owned->Level->LevelNumber + 1 ||
                    price->Rarity != owned->Item->Rarity)
                    continue;
                if (card->Count >= price->TicketsValue)
                    return card->Item ? card->Item->Category : VantrelLab::Nivorn::ClassCategory::None;
            }
        }
    }
    return std::nullopt;
}

}  // namespace Quornix::Data

#pragma once
#include <optional>

#include "backend/records/Repository.h"
#include "backend/records/TicketRecords.h"
#include "data/inventory/TicketsController.h"

namespace Quornix::Data {

// The player's hero cards.
class CharacterTickets
    : public TicketsController<VantrelLab::Nivorn::Tickets::TicketCharacterProfileRelation, ItemType::Char> {
public:
    Engine::Event<> TicketsUpdated;

    CharacterTickets() {
        TicketsUpdated.Add([] {});
    }

    Handle GetDataResponse() override;
    int GetSpecificTicketsCount(int itemID) const { return CardsOf(itemID); }
    std::optional<Guid> AddItemLocal(const Reward& reward) override;
    // The class of the first owned hero whose cards pay for its next level (gold is not looked at).
    std::optional<VantrelLab::Nivorn::ClassCategory> GetFirstCategoryWithUpgradableHero() const;

protected:
    virtual void OnTicketsUpdated() { TicketsUpdated.Invoke(); }
    std::string_view Name() const override { return "CharacterTickets"; }
};

}  // namespace Quornix::Data

/*
 * Binds the shared card bookkeeping to weapon records and opens its counting and adding to
 * callers.
 */
#pragma once
#include "backend/records/TicketRecords.h"
#include "data/inventory/TicketsController.h"

namespace Quornix::Data {

// The player's weapon cards.
class WeaponTickets
    : public TicketsController<VantrelLab::Nivorn::Tickets::TicketWeaponProfileRelation, ItemType::Weapon> {
public:
    Handle GetDataResponse() override;
    int GetSpecificTickets(int itemID) const { return CardsOf(itemID); }
    // Unlike with hero cards, no event follows the change, so callers refresh by themselves.
    std::optional<Guid> AddItemLocal(const Reward& reward) override { return AddCards(reward); }

protected:
    std::string_view Name() const override { return "WeaponTickets"; }
};

}  // namespace Quornix::Data

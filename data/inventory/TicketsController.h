#pragma once
#include <memory>
#include <optional>
#include <string>

#include "data/inventory/BaseDataController.h"
#include "data/inventory/ItemCatalogue.h"

namespace Quornix::Data {

// The player's cards of heroes or weapons: at most one record per item with the number of cards.
template <class TTicket, ItemType Kind>
class TicketsController : public BaseDataController<TTicket> {
public:
    using Lookup = CatalogueLookup<Kind>;
    using typename BaseDataController<TTicket>::Guid;
    using typename BaseDataController<TTicket>::Reward;
    using TicketPtr = std::shared_ptr<TTicket>;

    TicketPtr GetTickets(const Guid& itemGuid) const {
        for (const auto& t : this->_data)
            if (t && t->ItemId == itemGuid) return t;
        return nullptr;
    }

    // Cards held for the int id; 0 without a record.
    int CardsOf(int itemID) const {
        const auto guid = Lookup::GuidOf(itemID);
        const TicketPtr tickets = guid ? GetTickets(*guid) : nullptr;
        return tickets ? tickets->Count : 0;
    }

    // Takes the cards an accepted upgrade cost; nothing stops the count below zero.
    void RemoveTickets(int itemID, int ticketsCount) {
        const auto guid = Lookup::GuidOf(itemID);
        if (const TicketPtr tickets = guid ? GetTickets(*guid) : nullptr)
            tickets->Count -= ticketsCount;
        else
            Engine::Log::Error("[Data] No cards of item " + std::to_string(itemID) + " to remove");
    }

protected:
    // The reward's cards join the item's record, or a new record at the end.
    Guid AddCards(const Reward& reward) {
        if (const TicketPtr tickets = GetTickets(reward.ItemId)) {
            tickets->Count += reward.TicketsCount;
        } else {
            auto record = std::make_shared<TTicket>();
            record->Count = reward.TicketsCount;
            record->ItemId = reward.ItemId;
            record->Item = Lookup::ByGuid(reward.ItemId);
            if (!record->Item)
                Engine::Log::Error("[Data] Cards of item " + reward.ItemId.ToString() +
                                   ": not in the catalogue");
            this->_data.push_back(std::move(record));
        }
        return reward.ItemId;
    }
};

}  // namespace Quornix::Data

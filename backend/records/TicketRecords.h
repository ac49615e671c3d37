/*
 * Holds the player's card counts per item and the price rows for upgrades. A common relation
 * carries the item id and the count, and the weapon and character versions add a pointer to the
 * matching item model. Their Fields functions chain upwards, so a visitor receives the profile
 * members first, then ItemId and Count, then Item.
 */
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "backend/records/CharacterRecords.h"
#include "backend/records/Json.h"
#include "backend/records/Repository.h"
#include "backend/records/WeaponRecords.h"

namespace VantrelLab::Nivorn::Tickets {

// The player's cards of one item.
struct TicketProfileRelation : ProfileProperty {
    static constexpr std::string_view FullName = "VantrelLab.Nivorn.Tickets.TicketProfileRelation";

    Guid ItemId;
    std::int32_t Count = 0;

    template <class Self, class V>
    static void Fields(Self& self, V& v) {
        ProfileProperty::Fields(self, v);
        NIVORN_FIELD(ItemId);
        NIVORN_FIELD(Count);
    }
};

struct TicketWeaponProfileRelation : TicketProfileRelation {
    // Hides the base's FullName. As a static member it is chosen by the type named in the code, so
    // access through a base reference gives the base's name.
    static constexpr std::string_view FullName = "VantrelLab.Nivorn.Tickets.TicketWeaponProfileRelation";

    // Starts null and is separate from ItemId, so a relation may know its item's id without having
    // the item itself.
    std::shared_ptr<Weapons::WeaponItemModel> Item;

    template <class Self, class V>
    static void Fields(Self& self, V& v) {
        TicketProfileRelation::Fields(self, v);
        NIVORN_FIELD(Item);
    }
};

struct TicketCharacterProfileRelation : TicketProfileRelation {
    static constexpr std::string_view FullName = "VantrelLab.Nivorn.Tickets.TicketCharacterProfileRelation";

    std::shared_ptr<Characters::CharacterItemModel> Item;

    template <class Self, class V>
    static void Fields(Self& self, V& v) {
        TicketProfileRelation::Fields(self, v);
        NIVORN_FIELD(Item);
    }
};

// One row of the upgrade price table, looked up by level and rarity.
struct TicketPriceModel {
    static constexpr std::string_view FullName = "VantrelLab.Nivorn.Tickets.TicketPriceModel";

    Guid Id;
    std::int32_t Level = 0;
    // Simple is a real rarity and not a marker for an unset one.
    RarityLevel Rarity = RarityLevel::Simple;
    std::int32_t CurrencyValue = 0;
    std::int32_t TicketsValue = 0;

    TicketPriceModel() = default;
    TicketPriceModel(const Guid& id, std::int32_t level, RarityLevel rarity, std::int32_t currencyValue,
                     std::int32_t ticketsValue)
        : Id(id), Level(level), Rarity(rarity), CurrencyValue(currencyValue), TicketsValue(ticketsValue) {}

    // Builds one line of labelled values, such as "Level: 2" followed by " Rarity: " and the name
    // that EnumName returns for the rarity.
    std::string ToString() const {
        return "Ticket Id: " + Id.ToString() + " Level: " + std::to_string(Level) +
               " Rarity: " + EnumName(Rarity) + " CurrencyValue: " + std::to_string(CurrencyValue) +
               " TicketsValue: " + std::to_string(TicketsValue);
    }

    template <class Self, class V>
    static void Fields(Self& self, V& v) {
        NIVORN_FIELD(Id);
        NIVORN_FIELD(Level);
        NIVORN_FIELD(Rarity);
        NIVORN_FIELD(CurrencyValue);
        NIVORN_FIELD(TicketsValue);
    }
};

}  // namespace VantrelLab::Nivorn::Tickets

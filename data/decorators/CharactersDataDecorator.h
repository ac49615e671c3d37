#pragma once
#include <optional>
#include <vector>

#include "backend/records/CharacterRecords.h"
#include "data/decorators/ItemDataDecorator.h"

namespace Quornix::Data {

// Hero catalogue queries.
class CharactersDataDecorator : public ItemDataDecorator<VantrelLab::Nivorn::Characters::CharacterItemModel> {
public:
    using Relations =
        VantrelLab::Nivorn::RecordCollection<VantrelLab::Nivorn::Characters::CharacterWeaponRelation>;
    using ItemDataDecorator::ItemDataDecorator;

    // The hero's allowed weapons; none (logged) when the hero is not found.
    std::optional<Relations> GetAvailableWeapons(const Guid& charID) const;
    std::optional<Relations> GetAvailableWeapons(int charID) const;
    std::optional<VantrelLab::Nivorn::BloodColor> GetBloodColor(int charID) const;
    // A hero's game id picked with equal chance; 0 (logged) when the catalogue is empty.
    int GetRandomCharacterID() const;
    // Heroes whose rarity offset is not above `power`, in array order.
    std::vector<Item> GetPowerChars(int power) const;
};

}  // namespace Quornix::Data

#pragma once
#include "backend/records/CharacterRecords.h"
#include "data/inventory/OwnedItemsController.h"

namespace Quornix::Data {

// The heroes the player owns, each with its current level.
class CharactersController
    : public OwnedItemsController<VantrelLab::Nivorn::Characters::CharacterProfileRelation, ItemType::Char> {
public:
    Handle GetDataResponse() override;
    RelationPtr GetCharacter(const Guid& charId) const { return GetByLevelItem(charId); }
    // A card reward: the hero joins at its first level when not owned; returns the reward's item.
    std::optional<Guid> AddItemLocal(const Reward& reward) override;

protected:
    std::string_view Name() const override { return "CharactersController"; }
};

}  // namespace Quornix::Data

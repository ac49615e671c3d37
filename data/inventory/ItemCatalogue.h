#pragma once
#include <memory>
#include <optional>
#include <string>

#include "backend/records/CharacterRecords.h"
#include "backend/records/WeaponRecords.h"
#include "data/ItemType.h"
#include "data/ServerData.h"
#include "platform/engine/core/Log.h"

namespace Quornix::Data {

// The catalogue side of an inventory kind: heroes or weapons, looked up by Guid or by int game id.
template <ItemType Kind>
struct ItemCatalogue;

template <>
struct ItemCatalogue<ItemType::Char> {
    using Item = VantrelLab::Nivorn::Characters::CharacterItemModel;
    using Level = VantrelLab::Nivorn::Characters::CharacterLevelModel;
    static auto& Decorator() { return ServerData::Characters(); }
};

template <>
struct ItemCatalogue<ItemType::Weapon> {
    using Item = VantrelLab::Nivorn::Weapons::WeaponItemModel;
    using Level = VantrelLab::Nivorn::Weapons::WeaponLevelModel;
    static auto& Decorator() { return ServerData::Weapons(); }
};

template <ItemType Kind>
struct CatalogueLookup {
    using Item = typename ItemCatalogue<Kind>::Item;
    using Level = typename ItemCatalogue<Kind>::Level;
    using Guid = VantrelLab::Nivorn::Guid;

    static std::shared_ptr<Item> ByGuid(const Guid& guid) {
        return ItemCatalogue<Kind>::Decorator().GetItemModel(guid);
    }
    static std::optional<Guid> GuidOf(int itemID) { return ServerData::GetItemGuid(Kind, itemID); }
    static std::shared_ptr<Item> ById(int itemID) {
        const auto guid = GuidOf(itemID);
        return guid ? ByGuid(*guid) : nullptr;
    }
    // The item's level row with that number; none (logged) when the catalogue has no such row.
    static std::shared_ptr<Level> LevelRow(const Item& item, int levelNumber) {
        if (item.Levels)
            for (const auto& row : *item.Levels)
                if (row && row->LevelNumber == levelNumber) return row;
        Engine::Log::Error("[Data] " + item.ToString() + " has no level row " + std::to_string(levelNumber));
        return nullptr;
    }
};

}  // namespace Quornix::Data

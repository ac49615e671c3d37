#pragma once
#include <algorithm>
#include <memory>
#include <optional>

#include "data/decorators/ItemId.h"
#include "data/inventory/BaseDataController.h"
#include "data/inventory/ItemCatalogue.h"

namespace Quornix::Data {

// The owned heroes or weapons: one record per item with its current level row.
template <class TRelation, ItemType Kind>
class OwnedItemsController : public BaseDataController<TRelation> {
public:
    using Lookup = CatalogueLookup<Kind>;
    using typename BaseDataController<TRelation>::Guid;
    using RelationPtr = std::shared_ptr<TRelation>;

    std::optional<Guid> GetItemGuid(int itemID) const { return Lookup::GuidOf(itemID); }

    // The level number of the owned item; 0 when it is not owned (IsHaveItem tells the two apart).
    int GetItemLevelByID(int itemID) const {
        const auto guid = GetItemGuid(itemID);
        const RelationPtr owned = guid ? FindOwned(*guid) : nullptr;
        return owned && owned->Level ? owned->Level->LevelNumber : 0;
    }

    // The level number of the owned record of that item id; none when it is not owned or has no level row.
    std::optional<int> GetItemLevelByGuid(const Guid& itemGuid) const {
        const RelationPtr owned = FindOwned(itemGuid);
        if (!owned || !owned->Level) return std::nullopt;
        return owned->Level->LevelNumber;
    }

    bool IsHaveItem(int itemID) const {
        return std::any_of(this->_data.begin(), this->_data.end(), [&](const RelationPtr& r) {
            return r && r->Item && ItemId::MatchesNumber(r->Item->ClientScriptId, itemID);
        });
    }
    bool IsHaveItem(const Guid& itemGuid) const { return FindOwned(itemGuid) != nullptr; }

    // The owned record whose current level row belongs to that item.
    RelationPtr GetByLevelItem(const Guid& itemGuid) const {
        for (const auto& r : this->_data)
            if (r && r->Level && r->Level->ItemId == itemGuid) return r;
        return nullptr;
    }

    // Moves the owned item to its next level row, after the backend has booked the upgrade.
    void LevelUpItem(int itemID) { SetItemLevel(itemID, GetItemLevelByID(itemID) + 1); }

    // Moves the owned item to the level row of that number, as the backend reports it.
    void SetItemLevel(int itemID, int levelNumber) {
        const auto guid = GetItemGuid(itemID);
        const auto item = guid ? Lookup::ByGuid(*guid) : nullptr;
        const RelationPtr owned = guid ? FindOwned(*guid) : nullptr;
        if (!item || !owned) {
            Engine::Log::Error("[Data] Upgrade of item " + std::to_string(itemID) +
                               ": not owned or not in the catalogue");
            return;
        }
        if (const auto row = Lookup::LevelRow(*item, levelNumber)) {
            owned->Level = row;
            owned->LevelId = row->Id;
        }
    }

protected:
    RelationPtr FindOwned(const Guid& itemGuid) const {
        for (const auto& r : this->_data)
            if (r && r->ItemId == itemGuid) return r;
        return nullptr;
    }

    // Appends the item at its first level row unless it is owned; false when nothing was appended.
    bool AddAtFirstLevel(const Guid& itemGuid, bool withCategory) {
        const bool owned = std::any_of(this->_data.begin(), this->_data.end(), [&](const RelationPtr& r) {
            return r && r->Item && r->Item->Id == itemGuid;
        });
        if (owned) return false;
        const auto item = Lookup::ByGuid(itemGuid);
        if (!item) {
            Engine::Log::Error("[Data] Item " + itemGuid.ToString() + " is not in the catalogue: not added");
            return false;
        }
        auto record = std::make_shared<TRelation>();
        record->Item = item;
        record->ItemId = item->Id;
        if (const auto row = Lookup::LevelRow(*item, 0)) {
            record->Level = row;
            record->LevelId = row->Id;
        }
        if (withCategory) record->Category = item->Category;
        this->_data.push_back(std::move(record));
        return true;
    }
};

}  // namespace Quornix::Data

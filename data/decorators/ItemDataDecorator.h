/*
 * Finds heroes or weapons in the loaded catalogue by backend Guid or by game id. Every lookup ends
 * in Find, which scans the current array through the base class. Game ids are compared in two
 * ways, as exact text in GetItemModel and as parsed numbers in FindByNumber, so two queries can
 * disagree about the same id.
 */
#pragma once
#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "backend/records/Repository.h"
#include "data/decorators/ItemId.h"
#include "data/decorators/ServerDataDecorator.h"
#include "platform/engine/core/Log.h"

namespace Quornix::Data {

// The item queries shared by the hero and the weapon catalogue. Linear scans, first match wins. A query
// that must find an item answers none with one log line when nothing matches.
template <class T>
class ItemDataDecorator : public ServerDataDecorator<T> {
public:
    using Item = std::shared_ptr<T>;
    using Guid = VantrelLab::Nivorn::Guid;
    using ServerDataDecorator<T>::ServerDataDecorator;
    using ServerDataDecorator<T>::GetData;

    // A missing id or an unknown item reads as Simple without a log line, so the result alone does
    // not prove that the item exists.
    VantrelLab::Nivorn::RarityLevel GetRarity(const std::optional<Guid>& id) const {
        const Item item = id ? GetItemModel(*id) : nullptr;
        return item ? item->Rarity : VantrelLab::Nivorn::RarityLevel::Simple;
    }

    std::optional<int> GetID(const std::optional<Guid>& itemGuid) const {
        // An item whose id text is not a number also gives none, but that is logged by ToNumber
        // and not by NotFound; an item without id text gives 0.
        if (const Item item = itemGuid ? GetItemModel(*itemGuid) : nullptr)
            return ItemId::ToNumber(item->ClientScriptId);
        NotFound("GetID", itemGuid ? itemGuid->ToString() : std::string("none"));
        return std::nullopt;
    }

    // Matches by number, so 7 finds an item stored as "007", and 0 finds the first item that has
    // no id text.
    std::optional<Guid> GetGuid(int itemID) const {
        if (const Item item = FindByNumber(itemID)) return item->Id;
        NotFound("GetGuid", std::to_string(itemID));
        return std::nullopt;
    }

    Item GetItemModel(const Guid& itemID) const {
        return Find([&](const T& item) { return item.Id == itemID; });
    }
    Item GetItemModel(int itemID) const {
        return Find([&](const T& item) { return ItemId::MatchesText(item.ClientScriptId, itemID); });
    }

    std::optional<int> GetItemMaxLevelByID(int itemID) const {
        const Item item = FindByNumber(itemID);
        if (!item) {
            NotFound("GetItemMaxLevelByID", std::to_string(itemID));
            return std::nullopt;
        }
        // Starts as none and not as 0, so an item without level rows is told apart from one whose
        // levels are low. The rows need no order: levels 1, 3, 2 give 3.
        std::optional<int> highest;
        if (item->Levels)
            for (const auto& level : *item->Levels)
                if (level && (!highest || level->LevelNumber > *highest)) highest = level->LevelNumber;
        if (!highest) NotFound("GetItemMaxLevelByID (no level rows)", std::to_string(itemID));
        return highest;
    }

    // The items of one category in array order (a snapshot of the current array).
    std::vector<Item> GetItemsByCategory(VantrelLab::Nivorn::ClassCategory category) const {
        std::vector<Item> items;
        if (const auto data = GetData())
            for (const auto& item : *data)
                if (item && item->Category == category) items.push_back(item);
        return items;
    }

protected:
    template <class Predicate>
    Item Find(Predicate&& predicate) const {
        // The explicit this is needed because FindFirst lives in a base class that depends on T.
        return this->FindFirst(std::forward<Predicate>(predicate));
    }
    // Parses the id of each item up to the match, so a malformed id earlier in the array logs an
    // error even when the search succeeds.
    Item FindByNumber(int itemID) const {
        return Find([&](const T& item) { return ItemId::MatchesNumber(item.ClientScriptId, itemID); });
    }
    static void NotFound(const std::string& query, const std::string& key) {
        Engine::Log::Error("[Data] " + std::string(T::FullName) + " " + query + ": nothing found for " + key);
    }
};

}  // namespace Quornix::Data

#pragma once
#include <list>

#include "battle/PlayerInBattle.h"

namespace Quornix::Foundation {

// Lookup and removal by id in a battle's linked list of participants.
struct VantrelLinkedListExtensions {
    // The first entry with the id, from the front; PlayerInBattle::Empty() when there is none.
    static Battle::PlayerInBattle FindFirstByID(const std::list<Battle::PlayerInBattle>& list, int key) {
        for (const auto& p : list)
            if (p.ID == key) return p;
        return Battle::PlayerInBattle::Empty();
    }
    // The first entry with the id, or none; for callers that change the entry.
    static Battle::PlayerInBattle* FindFirstEntryByID(std::list<Battle::PlayerInBattle>& list, int key) {
        for (auto& p : list)
            if (p.ID == key) return &p;
        return nullptr;
    }
    static void RemoveFirstByKey(std::list<Battle::PlayerInBattle>& list, int key) {
        for (auto it = list.begin(); it != list.end(); ++it)
            if (it->ID == key) {
                list.erase(it);
                return;
            }
    }
};

}  // namespace Quornix::Foundation

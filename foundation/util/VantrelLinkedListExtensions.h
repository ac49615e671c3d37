#pragma once
#include <list>

namespace Quornix::Foundation {

// Lookup and removal by id in a battle's linked list of participants (any entry with an `ID` and an
// `Empty()` that stands for "none").
struct VantrelLinkedListExtensions {
    // The first entry with the id, from the front; T::Empty() when there is none.
    template <class T>
    static T FindFirstByID(const std::list<T>& list, int key) {
        for (const auto& p : list)
            if (p.ID == key) return p;
        return T::Empty();
    }
    // The first entry with the id, or none; for callers that change the entry.
    template <class T>
    static T* FindFirstEntryByID(std::list<T>& list, int key) {
        for (auto& p : list)
            if (p.ID == key) return &p;
        return nullptr;
    }
    template <class T>
    static void RemoveFirstByKey(std::list<T>& list, int key) {
        for (auto it = list.begin(); it != list.end(); ++it)
            if (it->ID == key) {
                list.erase(it);
                return;
            }
    }
};

}  // namespace Quornix::Foundation

#pragma once
#include <algorithm>
#include <vector>

#include "platform/engine/core/Event.h"

namespace Quornix::Foundation {

// A list that reports additions and removals, and mirrors every change to an optional second list
// owned by the caller.
template <class T>
class EventedList {
public:
    using ValueModifiedDelegate = Engine::Event<const T&>;

    EventedList() = default;
    explicit EventedList(std::vector<T>* relationList) : _relationList(relationList) {}

    ValueModifiedDelegate OnValueAddedToList;
    ValueModifiedDelegate OnValueRemovedFromList;

    void AddPValueToList(const T& value) {
        _privateList.push_back(value);
        if (_relationList) _relationList->push_back(value);
        OnValueAddedToList.Invoke(value);
    }
    // Raises the event also when the value was not in the list.
    void RemoveValueFromList(const T& value) {
        RemoveFirst(_privateList, value);
        if (_relationList) RemoveFirst(*_relationList, value);
        OnValueRemovedFromList.Invoke(value);
    }
    const std::vector<T>& ReadOnlyList() const { return _privateList; }

private:
    static void RemoveFirst(std::vector<T>& list, const T& value) {
        auto it = std::find(list.begin(), list.end(), value);
        if (it != list.end()) list.erase(it);
    }
    std::vector<T> _privateList;
    std::vector<T>* _relationList = nullptr;
};

}  // namespace Quornix::Foundation

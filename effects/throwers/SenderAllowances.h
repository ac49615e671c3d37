#pragma once
#include <cstdint>
#include <map>
#include <utility>

namespace Quornix::Effects {

// Calls a peer may make back once for each call that allowed them: a withdrawal per throw, the end of a
// damage over time per throw. Counted by sender and by what the call names.
template <class Key>
class SenderAllowances {
public:
    void Grant(std::int32_t sender, const Key& key) { ++counts[{sender, key}]; }
    // Uses up one allowance; false when the sender has none left for the key.
    bool Take(std::int32_t sender, const Key& key) {
        auto found = counts.find({sender, key});
        if (found == counts.end()) return false;
        if (--found->second == 0) counts.erase(found);
        return true;
    }
    void Clear() { counts.clear(); }

private:
    std::map<std::pair<std::int32_t, Key>, int> counts;
};

}  // namespace Quornix::Effects

#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "platform/net/Value.h"

namespace Quornix::Net {

// A player of the current room as this client sees it.
struct Player {
    std::int32_t actorNumber = 0;
    std::string nickName;
    Hashtable customProperties;
    bool isLocal = false;
    bool isMasterClient = false;

    // The property as T, or none when absent or of another type.
    template <class T>
    std::optional<T> Get(std::string_view key) const {
        auto it = customProperties.find(key);
        if (it == customProperties.end()) return std::nullopt;
        return it->second.As<T>();
    }
};

using PlayerPtr = std::shared_ptr<Player>;

}  // namespace Quornix::Net

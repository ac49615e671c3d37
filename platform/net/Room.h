/*
 * Keeps a room's name, lobby, options and player count, with read-only shortcuts into the options.
 */
#pragma once
#include <optional>
#include <string>

#include "platform/net/Message.h"

namespace Quornix::Net {

// The current room as this client sees it.
struct Room {
    std::string name;
    std::string lobby;
    RoomOptions options;
    int playerCount = 0;

    bool IsVisible() const { return options.isVisible; }
    bool IsOpen() const { return options.isOpen; }
    int MaxPlayers() const { return options.maxPlayers; }
    const Hashtable& CustomProperties() const { return options.customRoomProperties; }
    // None when the key is absent, and also when As cannot give its value as a T, so callers
    // cannot tell the two apart.
    template <class T>
    std::optional<T> Get(std::string_view key) const {
        auto it = options.customRoomProperties.find(key);
        if (it == options.customRoomProperties.end()) return std::nullopt;
        return it->second.As<T>();
    }
};

}  // namespace Quornix::Net

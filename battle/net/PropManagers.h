#pragma once
#include <optional>
#include <string>

#include "platform/net/Network.h"

namespace Quornix::Battle {

// One custom property of a player or of the room at a time.
struct PropManagers {
    // Sends an update holding this one entry; false when the client is not in a room or may not write it.
    static bool SetCustomProperties(const Net::Player& player, const std::string& key,
                                    const Net::Value& value) {
        return Net::Network::Client().SetPlayerCustomProperties(player.actorNumber, {{key, value}});
    }
    static bool SetCustomProperties(const Net::Room&, const std::string& key, const Net::Value& value) {
        return Net::Network::Client().SetRoomCustomProperties({{key, value}});
    }
    // The value under the key as T; none when the key is absent or holds another type.
    template <class T>
    static std::optional<T> GetCustomProperties(const Net::Player& player, const std::string& key) {
        return player.Get<T>(key);
    }
    template <class T>
    static std::optional<T> GetCustomProperties(const Net::Room& room, const std::string& key) {
        return room.Get<T>(key);
    }
};

}  // namespace Quornix::Battle

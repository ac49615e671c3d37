#pragma once
#include <array>
#include <string>
#include <string_view>

#include "battle/net/MultiplayerManager.h"
#include "platform/net/Value.h"

namespace Quornix::Battle {

// Who writes each room key. The keys below are the master client's alone: set when the room is made, or
// kept by the master during the battle, so a client that becomes master carries them on. A key added to
// the room state for the master goes here too. What a player says of itself travels as its own player
// properties, which the relay keeps to that player (and the master).
struct RoomKeyOwners {
    // An entry ending in '*' covers every key that starts with the rest.
    static constexpr std::array<std::string_view, 7> MasterKeys = {
        "C*",                           // map, mode, tier, experience and rating bucket of the room
        MultiplayerManager::HeroesKey,  // places of the room
        MultiplayerManager::NamesKey,   // names, teams and ratings of the battle
        MultiplayerManager::SeedKey,    // the level's random seed
        "EP",                           // the battle's statistics
        MultiplayerManager::BOT_DATA,   // the bot records
        "CD",                           // the bot records are complete
    };

    static Net::StringArray Master() { return {MasterKeys.begin(), MasterKeys.end()}; }
};

}  // namespace Quornix::Battle

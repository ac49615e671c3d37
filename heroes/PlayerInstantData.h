#pragma once
#include <cstdint>
#include <optional>
#include <string>

#include "heroes/Team.h"
#include "platform/net/Value.h"

namespace Quornix::Heroes {

// The instantiation data of a networked hero: [0] Team int32, [1] nickname, [2] PlayerID int16,
// [3] weapon id int32, [4] character id int32, [5] weapon level int32, [6] character level int32,
// [7] bot commander index byte (bots only).
struct PlayerInstantData {
    static constexpr std::size_t PlayerLength = 7;
    static constexpr std::size_t BotLength = 8;
    static constexpr std::size_t DATA_SIZE_FOR_PLAYERS = PlayerLength;
    static constexpr std::size_t DATA_SIZE_FOR_BOTS = BotLength;
    static constexpr std::size_t TEAM_NUMBER_INDEX = 0;
    static constexpr std::size_t NAME_INDEX = 1;
    static constexpr std::size_t ID_INDEX = 2;
    static constexpr std::size_t WEAPON_ID_INDEX = 3;
    static constexpr std::size_t CHARACTER_ID_INDEX = 4;
    static constexpr std::size_t WEAPON_LEVEL_INDEX = 5;
    static constexpr std::size_t CHARACTER_LEVEL_INDEX = 6;
    static constexpr std::size_t COMMANDOR_INDEX_INDEX = 7;
    static constexpr std::size_t COMMANDOR_INDEX = COMMANDOR_INDEX_INDEX;
    // The commander index a player's own hero is built with: no eighth entry.
    static constexpr std::uint8_t PlayerCommanderIndex = 128;

    Team team = Team::Standalone;
    std::string nickname;
    std::int16_t PlayerID = 0;
    std::int32_t WeaponID = 0;
    std::int32_t CharacterID = 0;
    std::int32_t WeaponLevel = 0;
    std::int32_t CharacterLevel = 0;
    std::optional<std::uint8_t> botCommanderIndex;

    bool IsBot() const { return botCommanderIndex.has_value(); }

    Net::ValueArray ToArray() const;
    // The instantiation data of a hero: 7 entries for commander index 128 (a player), else 8 with the
    // index last (a bot).
    static Net::ValueArray Construct(Team team, const std::string& nickname, std::int16_t playerId,
                                     std::int32_t weaponId, std::int32_t characterId,
                                     std::int32_t weaponLevel, std::int32_t characterLevel,
                                     std::uint8_t commanderIndex);
    // None (and the reason in `error`) when the array has the wrong length or an entry of the wrong type;
    // peers send it, so nothing is assumed.
    static std::optional<PlayerInstantData> Parse(const Net::ValueArray& data, std::string* error = nullptr);
    // An array of more than seven entries marks a bot.
    static bool IsBotData(const Net::ValueArray& data) { return data.size() > PlayerLength; }
};

}  // namespace Quornix::Heroes

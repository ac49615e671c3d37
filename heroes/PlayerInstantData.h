#pragma once
#include <cstdint>
#include <optional>
#include <string>

#include "heroes/Team.h"
#include "platform/net/PayloadDecl.h"
#include "platform/net/Value.h"

namespace Quornix::Net {
class NetworkView;
}

namespace Quornix::Heroes {

// The instantiation data of a networked hero: Team, nickname, PlayerID, weapon id, character id, weapon
// level, character level and, for bots only, the commander index.
struct PlayerInstantData {
    static constexpr auto Payload = Net::PayloadDecl{"hero",
                                                     Net::RpcArg<std::int32_t>{}.Range(0, 3),
                                                     Net::RpcArg<std::string>{},
                                                     Net::RpcArg<std::int16_t>{},
                                                     Net::RpcArg<std::int32_t>{},
                                                     Net::RpcArg<std::int32_t>{},
                                                     Net::RpcArg<std::int32_t>{},
                                                     Net::RpcArg<std::int32_t>{},
                                                     Net::RpcArg<std::optional<std::uint8_t>>{}}
                                        .Trailing(1);
    static constexpr std::size_t PlayerLength = 7;
    static constexpr std::size_t BotLength = 8;
    static constexpr std::size_t DATA_SIZE_FOR_PLAYERS = PlayerLength;
    static constexpr std::size_t DATA_SIZE_FOR_BOTS = BotLength;
    static_assert(Payload.fields.Required() == PlayerLength && Payload.fields.Count == BotLength);
    // Where the entries travel, in the declaration's order; readers take them through the declaration.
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
    // None (and the reason in `error`) when the array is not a hero's; peers send it, so nothing is
    // assumed.
    static std::optional<PlayerInstantData> Parse(const Net::ValueArray& data, std::string* error = nullptr);
    // The hero a view was made with; none for a view made without data, and none, logged once for the
    // view, when its data is not a hero's.
    static std::optional<PlayerInstantData> Of(const Net::NetworkView& view);
};

}  // namespace Quornix::Heroes

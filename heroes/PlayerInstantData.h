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
    // None (and the reason in `error`) when the array has the wrong length or an entry of the wrong type;
    // peers send it, so nothing is assumed.
    static std::optional<PlayerInstantData> Parse(const Net::ValueArray& data, std::string* error = nullptr);
    // An array of more than seven entries marks a bot.
    static bool IsBotData(const Net::ValueArray& data) { return data.size() > PlayerLength; }
};

}  // namespace Quornix::Heroes

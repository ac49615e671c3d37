#include "heroes/PlayerInstantData.h"

namespace Quornix::Heroes {

Net::ValueArray PlayerInstantData::ToArray() const {
    Net::ValueArray out{Net::Value(static_cast<std::int32_t>(team)),
                        Net::Value(nickname),
                        Net::Value(PlayerID),
                        Net::Value(WeaponID),
                        Net::Value(CharacterID),
                        Net::Value(WeaponLevel),
                        Net::Value(CharacterLevel)};
    if (botCommanderIndex) out.emplace_back(*botCommanderIndex);
    return out;
}

Net::ValueArray PlayerInstantData::Construct(Team team, const std::string& nickname, std::int16_t playerId,
                                             std::int32_t weaponId, std::int32_t characterId,
                                             std::int32_t weaponLevel, std::int32_t characterLevel,
                                             std::uint8_t commanderIndex) {
    PlayerInstantData data;
    data.team = team;
    data.nickname = nickname;
    data.PlayerID = playerId;
    data.WeaponID = weaponId;
    data.CharacterID = characterId;
    data.WeaponLevel = weaponLevel;
    data.CharacterLevel = characterLevel;
    if (commanderIndex != PlayerCommanderIndex) data.botCommanderIndex = commanderIndex;
    return data.ToArray();
}

std::optional<PlayerInstantData> PlayerInstantData::Parse(const Net::ValueArray& data, std::string* error) {
    auto fail = [&](std::string why) -> std::optional<PlayerInstantData> {
        if (error) *error = std::move(why);
        return std::nullopt;
    };
    if (data.size() != PlayerLength && data.size() != BotLength)
        return fail("length " + std::to_string(data.size()) + ", expected 7 or 8");
    PlayerInstantData out;
    auto team = data[0].As<std::int32_t>();
    auto nick = data[1].As<std::string>();
    auto id = data[2].As<std::int16_t>();
    auto weapon = data[3].As<std::int32_t>();
    auto character = data[4].As<std::int32_t>();
    auto weaponLevel = data[5].As<std::int32_t>();
    auto characterLevel = data[6].As<std::int32_t>();
    if (!team || !nick || !id || !weapon || !character || !weaponLevel || !characterLevel)
        return fail("an entry of the wrong type");
    if (*team < 0 || *team > 3) return fail("unknown team " + std::to_string(*team));
    out.team = static_cast<Team>(*team);
    out.nickname = *nick;
    out.PlayerID = *id;
    out.WeaponID = *weapon;
    out.CharacterID = *character;
    out.WeaponLevel = *weaponLevel;
    out.CharacterLevel = *characterLevel;
    if (data.size() == BotLength) {
        auto index = data[7].As<std::uint8_t>();
        if (!index) return fail("bot commander index is not a byte");
        out.botCommanderIndex = *index;
    }
    return out;
}

}  // namespace Quornix::Heroes

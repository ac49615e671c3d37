/*
 * Converts a hero's identity between named fields and the positional array sent when it is
 * instantiated. Writing goes from Construct through ToArray; Parse and Of both decode through the
 * same Payload declaration and share FromEntries, so the order of entries must agree in all three
 * places.
 */
#include "heroes/PlayerInstantData.h"

#include "platform/net/NetworkView.h"

namespace Quornix::Heroes {

namespace {

// Takes entries that have already been decoded, so the number cast to Team has passed the range
// declared in Payload. The bot index may be empty here, which is what marks a player.
PlayerInstantData FromEntries(const std::remove_cv_t<decltype(PlayerInstantData::Payload)>::Entries& e) {
    PlayerInstantData out;
    out.team = static_cast<Team>(std::get<0>(e));
    out.nickname = std::get<1>(e);
    out.PlayerID = std::get<2>(e);
    out.WeaponID = std::get<3>(e);
    out.CharacterID = std::get<4>(e);
    out.WeaponLevel = std::get<5>(e);
    out.CharacterLevel = std::get<6>(e);
    out.botCommanderIndex = std::get<7>(e);
    return out;
}

}  // namespace

Net::ValueArray PlayerInstantData::ToArray() const {
    return Payload.Write(static_cast<std::int32_t>(team), nickname, PlayerID, WeaponID, CharacterID,
                         WeaponLevel, CharacterLevel, botCommanderIndex);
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
    // Index 128 leaves the optional empty, so IsBot is false; index 5 is stored and makes the hero
    // a bot.
    if (commanderIndex != PlayerCommanderIndex) data.botCommanderIndex = commanderIndex;
    return data.ToArray();
}

std::optional<PlayerInstantData> PlayerInstantData::Parse(const Net::ValueArray& data, std::string* error) {
    // Decode needs a string to write to even when the caller passed no error pointer. The caller's
    // string is touched only on failure.
    std::string why;
    const auto entries = Payload.Decode(data, why);
    if (!entries) {
        if (error) *error = std::move(why);
        return std::nullopt;
    }
    return FromEntries(*entries);
}

std::optional<PlayerInstantData> PlayerInstantData::Of(const Net::NetworkView& view) {
    // A hero made here without data (a local one) has no identity, and nothing is wrong with it.
    if (view.InstantiationData().empty()) return std::nullopt;
    const auto entries = view.Payload(Payload);
    if (!entries) return std::nullopt;
    return FromEntries(*entries);
}

}  // namespace Quornix::Heroes

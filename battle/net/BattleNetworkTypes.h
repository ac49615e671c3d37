#pragma once
#include <cstdint>
#include <optional>
#include <string>

#include "platform/net/ByteWriter.h"

namespace Quornix::Net {
class NetworkClient;
}

namespace Quornix::Battle {

// The battle modes' records that travel as custom network types inside room properties. Every integer
// is big-endian; a reader given fewer bytes than its format needs (or a length that runs past them)
// gives no record.

// One hero's escort statistics: 'e', 18 bytes.
struct EscortHeroData {
    static constexpr std::uint8_t NetworkTypeCode = 101;  // 'e'
    static constexpr std::size_t WireSize = 18;

    std::int16_t PlayerID = 0;
    std::int32_t Kills = 0;
    std::int32_t Death = 0;
    std::int32_t Assists = 0;
    std::int32_t EscortPoints = 0;

    EscortHeroData() = default;
    // Keeps the low 16 bits of the id.
    explicit EscortHeroData(std::int32_t playerId) : PlayerID(static_cast<std::int16_t>(playerId)) {}
    bool operator==(const EscortHeroData&) const = default;

    static Net::Bytes SerializeEscortHeroData(const EscortHeroData& data);
    static std::optional<EscortHeroData> DeserializeEscortHeroData(const Net::Bytes& bytes);
};

// One hero's arena score: 'a', 6 bytes.
struct ArenaHeroData {
    static constexpr std::uint8_t NetworkTypeCode = 97;  // 'a'
    static constexpr std::size_t WireSize = 6;

    std::int16_t PlayerID = 0;
    std::int32_t Score = 0;

    ArenaHeroData() = default;
    explicit ArenaHeroData(std::int32_t playerId) : PlayerID(static_cast<std::int16_t>(playerId)) {}
    bool operator==(const ArenaHeroData&) const = default;

    static Net::Bytes SerializeArenaHeroData(const ArenaHeroData& data);
    static std::optional<ArenaHeroData> DeserializeArenaHeroData(const Net::Bytes& bytes);
};

// One hero's constant battle data: 'n', 14 bytes plus the nickname's UTF-8 bytes. On the wire the
// nickname comes last, behind its byte count: PlayerID, Team, Rating, n, the n bytes.
struct HeroNameTeamRatingData {
    static constexpr std::uint8_t NetworkTypeCode = 110;  // 'n'
    static constexpr std::size_t HeaderSize = 14;

    std::int16_t PlayerID = 0;
    std::string Nickname;
    std::int32_t Team = 0;
    std::int32_t Rating = 0;

    HeroNameTeamRatingData() = default;
    explicit HeroNameTeamRatingData(std::int32_t playerId) : PlayerID(static_cast<std::int16_t>(playerId)) {}
    HeroNameTeamRatingData(std::int32_t playerId, std::string nickname)
        : PlayerID(static_cast<std::int16_t>(playerId)), Nickname(std::move(nickname)) {}
    bool operator==(const HeroNameTeamRatingData&) const = default;

    static Net::Bytes SerializeHeroNameAndTeamData(const HeroNameTeamRatingData& data);
    // None when the stated length is negative, runs past the bytes or leaves bytes over.
    static std::optional<HeroNameTeamRatingData> DeserializeHeroNameAndTeamData(const Net::Bytes& bytes);
};

// Registers 'h', 'e', 'a' and 'n', in this order, with a client; false when a code is taken by another
// type. A type already registered stays as it is.
bool RegisterBattleNetworkTypes(Net::NetworkClient& client);

}  // namespace Quornix::Battle

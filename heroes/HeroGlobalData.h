#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>

#include "heroes/Team.h"
#include "platform/net/ByteWriter.h"
#include "platform/net/Value.h"

namespace Quornix::Net {
class NetworkClient;
}

namespace Quornix::Heroes {

// Names a hero, mob or object as the source or the victim of damage; travels in the damage, death
// and kill calls as a custom network type.
struct HeroGlobalData {
    static constexpr std::uint8_t NetworkTypeCode = 104;  // 'h'
    static constexpr std::size_t WireSize = 14;

    Team team = Team::Standalone;
    std::int32_t OwnerViewID = 0;
    std::int32_t ActorID = 0;
    std::int16_t PlayerID = 0;

    static constexpr HeroGlobalData Empty() { return {}; }
    bool IsEmpty() const { return *this == Empty(); }
    void SetData(std::int16_t playerId, Team side, std::int32_t viewId, std::int32_t actorNumber) {
        PlayerID = playerId;
        team = side;
        OwnerViewID = viewId;
        ActorID = actorNumber;
    }
    constexpr bool operator==(const HeroGlobalData&) const = default;

    // Big-endian: PlayerID int16 @0, Team int32 @2, OwnerViewID int32 @6, ActorID int32 @10.
    static Net::Bytes Write(const HeroGlobalData& data);
    // The same bytes appended to a message being written: what the client registers, so a call that
    // carries the record makes no buffer for it.
    static void Append(const HeroGlobalData& data, Net::ByteWriter& out);
    // None unless exactly 14 bytes with a known team.
    static std::optional<HeroGlobalData> Read(const Net::Bytes& bytes);
    // Registers the type with a client (the multiplayer manager does it when it starts).
    static bool RegisterNetworkType(Net::NetworkClient& client);

    Net::Value ToValue() const { return Net::Value::Custom(NetworkTypeCode, *this); }
    static std::optional<HeroGlobalData> FromValue(const Net::Value& value) {
        return value.As<HeroGlobalData>();
    }
};

struct HeroGlobalDataHash {
    std::size_t operator()(const HeroGlobalData& d) const {
        std::size_t h = std::hash<std::int32_t>{}(static_cast<std::int32_t>(d.team));
        h = h * 31 + std::hash<std::int32_t>{}(d.OwnerViewID);
        h = h * 31 + std::hash<std::int32_t>{}(d.ActorID);
        return h * 31 + std::hash<std::int16_t>{}(d.PlayerID);
    }
};

}  // namespace Quornix::Heroes

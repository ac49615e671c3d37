/*
 * Turns the battle records into bytes and back, and registers these function pairs with a network
 * client. Each writer and its reader must handle the same fields in the same order, since the
 * bytes carry no field names. The two fixed records are accepted only at their exact size, while
 * the name record is checked against the length it states.
 */
#include "battle/net/BattleNetworkTypes.h"

#include "heroes/HeroGlobalData.h"
#include "platform/net/ByteReader.h"
#include "platform/net/NetworkClient.h"

namespace Quornix::Battle {

Net::Bytes EscortHeroData::SerializeEscortHeroData(const EscortHeroData& data) {
    Net::Bytes out;
    // WireSize is 2 bytes for the id plus four 4-byte counters, 18; a new field must be added
    // here, in the reader and in WireSize.
    out.reserve(WireSize);
    Net::ByteWriter writer(out);
    writer.I16(data.PlayerID);
    writer.I32(data.Kills);
    writer.I32(data.Death);
    writer.I32(data.Assists);
    writer.I32(data.EscortPoints);
    return out;
}

std::optional<EscortHeroData> EscortHeroData::DeserializeEscortHeroData(const Net::Bytes& bytes) {
    // Longer input is refused as well, which the field reads alone would not notice.
    if (bytes.size() != WireSize) return std::nullopt;
    Net::ByteReader reader(bytes);
    EscortHeroData data;
    if (!reader.I16(data.PlayerID) || !reader.I32(data.Kills) || !reader.I32(data.Death) ||
        !reader.I32(data.Assists) || !reader.I32(data.EscortPoints))
        return std::nullopt;
    return data;
}

Net::Bytes ArenaHeroData::SerializeArenaHeroData(const ArenaHeroData& data) {
    Net::Bytes out;
    out.reserve(WireSize);
    Net::ByteWriter writer(out);
    writer.I16(data.PlayerID);
    writer.I32(data.Score);
    return out;
}

std::optional<ArenaHeroData> ArenaHeroData::DeserializeArenaHeroData(const Net::Bytes& bytes) {
    if (bytes.size() != WireSize) return std::nullopt;
    Net::ByteReader reader(bytes);
    ArenaHeroData data;
    if (!reader.I16(data.PlayerID) || !reader.I32(data.Score)) return std::nullopt;
    return data;
}

Net::Bytes HeroNameTeamRatingData::SerializeHeroNameAndTeamData(const HeroNameTeamRatingData& data) {
    Net::Bytes out;
    out.reserve(HeaderSize + data.Nickname.size());
    Net::ByteWriter writer(out);
    writer.I16(data.PlayerID);
    writer.I32(data.Team);
    writer.I32(data.Rating);
    // Text puts the byte count before the characters, which completes the 14 header bytes: 2 + 4 +
    // 4 + 4. A nickname of 5 bytes makes 19.
    writer.Text(data.Nickname);
    return out;
}

std::optional<HeroNameTeamRatingData> HeroNameTeamRatingData::DeserializeHeroNameAndTeamData(
    const Net::Bytes& bytes) {
    Net::ByteReader reader(bytes);
    HeroNameTeamRatingData data;
    std::int32_t length = 0;
    if (!reader.I16(data.PlayerID) || !reader.I32(data.Team) || !reader.I32(data.Rating) ||
        !reader.I32(length))
        return std::nullopt;
    // A faulty peer's length: never read outside the bytes received.
    if (length < 0 || static_cast<std::size_t>(length) != bytes.size() - HeaderSize) return std::nullopt;
    // All 14 header bytes were read above, so the subtraction could not wrap below zero. For 19
    // bytes received, only a stated length of 5 gets here.
    data.Nickname.assign(reinterpret_cast<const char*>(bytes.data()) + HeaderSize,
                         static_cast<std::size_t>(length));
    return data;
}

namespace {
template <class T>
bool RegisterType(Net::NetworkClient& client, Net::Bytes (*write)(const T&),
                  std::optional<T> (*read)(const Net::Bytes&)) {
    auto& types = client.Types();
    // A repeated call with the same client succeeds here without registering again.
    if (types.CodeOf(typeid(T)) == T::NetworkTypeCode) return true;
    return types.Register<T>(T::NetworkTypeCode, write, read);
}
}  // namespace

bool RegisterBattleNetworkTypes(Net::NetworkClient& client) {
    bool ok = Heroes::HeroGlobalData::RegisterNetworkType(client);
    // The call stands left of "&& ok", so it runs even after an earlier one failed, and ok stays
    // false from then on.
    ok = RegisterType<EscortHeroData>(client, &EscortHeroData::SerializeEscortHeroData,
                                      &EscortHeroData::DeserializeEscortHeroData) &&
         ok;
    ok = RegisterType<ArenaHeroData>(client, &ArenaHeroData::SerializeArenaHeroData,
                                     &ArenaHeroData::DeserializeArenaHeroData) &&
         ok;
    ok = RegisterType<HeroNameTeamRatingData>(client, &HeroNameTeamRatingData::SerializeHeroNameAndTeamData,
                                              &HeroNameTeamRatingData::DeserializeHeroNameAndTeamData) &&
         ok;
    return ok;
}

}  // namespace Quornix::Battle

/*
 * Packs a damage party's identity into a fixed 14-byte record, unpacks it and registers both
 * directions with the network client. Append alone sets the field order, and Read must mirror it:
 * 2 bytes, then three times 4. A field added to one side needs the other and WireSize changed too.
 */
#include "heroes/HeroGlobalData.h"

#include "platform/net/ByteReader.h"
#include "platform/net/NetworkClient.h"

namespace Quornix::Heroes {

Net::Bytes HeroGlobalData::Write(const HeroGlobalData& data) {
    Net::Bytes out;
    out.reserve(WireSize);
    Net::ByteWriter writer(out);
    Append(data, writer);
    return out;
}

void HeroGlobalData::Append(const HeroGlobalData& data, Net::ByteWriter& out) {
    out.I16(data.PlayerID);
    out.I32(static_cast<std::int32_t>(data.team));
    out.I32(data.OwnerViewID);
    out.I32(data.ActorID);
}

std::optional<HeroGlobalData> HeroGlobalData::Read(const Net::Bytes& bytes) {
    if (bytes.size() != WireSize) return std::nullopt;
    Net::ByteReader reader(bytes);
    HeroGlobalData data;
    // Read as a plain number first, so the enum only receives a value that passed the range check.
    std::int32_t team = 0;
    if (!reader.I16(data.PlayerID) || !reader.I32(team) || !reader.I32(data.OwnerViewID) ||
        !reader.I32(data.ActorID))
        return std::nullopt;
    // A team this client does not know is a faulty record, not a new side.
    if (team < static_cast<std::int32_t>(Team::Standalone) || team > static_cast<std::int32_t>(Team::Mob))
        return std::nullopt;
    data.team = static_cast<Team>(team);
    return data;
}

bool HeroGlobalData::RegisterNetworkType(Net::NetworkClient& client) {
    // A repeated call counts as success and leaves the first registration in place.
    if (client.Types().Has(NetworkTypeCode)) return true;
    return client.Types().Register<HeroGlobalData>(NetworkTypeCode, &HeroGlobalData::Append,
                                                   &HeroGlobalData::Read);
}

}  // namespace Quornix::Heroes

// libFuzzer entry for the values that arrive in room properties and remote calls: the bytes are read
// as a value list with the battle's custom types registered (as the multiplayer manager registers
// them), each value is written back, and the list is decoded as the arguments of real remote calls.
// Corpus: tests/fixtures/fuzz/NetworkValues/.
#include <cstddef>
#include <cstdint>
#include <string>

#include "battle/net/BattleNetworkTypes.h"
#include "heroes/DamageHandler.h"
#include "platform/net/ByteReader.h"
#include "platform/net/NetworkClient.h"
#include "platform/net/RpcDecl.h"
#include "platform/net/ValueCodec.h"

namespace Net = Quornix::Net;
namespace Heroes = Quornix::Heroes;

namespace {

// Shapes of the game's other calls: a name, a bounded number and an optional custom record.
constexpr Net::RpcDecl kScoreCall{"ScoreRPC", Net::RpcSender::Master,
                                  Net::RpcArg<Quornix::Battle::ArenaHeroData>{},
                                  Net::RpcArg<std::string>{}, Net::RpcArg<std::int32_t>{}.Range(0, 4)};
constexpr Net::RpcDecl kTeamCall{"TeamRPC", Net::RpcSender::Anyone,
                                 Net::RpcArg<std::optional<Quornix::Battle::HeroNameTeamRatingData>>{},
                                 Net::RpcArg<Quornix::Battle::EscortHeroData>{},
                                 Net::RpcArg<Quornix::Engine::Quaternion>{}.Finite()};

template <class Decl>
void DecodeAs(const Decl& decl, const Net::ValueArray& values) {
    std::string why;
    decl.Decode(values, why);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static Net::NetworkClient* client = [] {
        auto* made = new Net::NetworkClient();
        Quornix::Battle::RegisterBattleNetworkTypes(*made);
        return made;
    }();
    const Net::CustomTypes& types = client->Types();

    Net::ByteReader reader(data, size);
    const auto values = Net::ValueCodec::ReadArray(reader, &types);
    if (!values) {
        Net::ByteReader again(data, size);
        if (auto table = Net::ValueCodec::ReadTable(again, &types)) {
            Net::ByteWriter out;
            Net::ValueCodec::WriteTable(out, *table, &types);
        }
        return 0;
    }
    Net::ByteWriter out;
    Net::ValueCodec::WriteArray(out, *values, &types);

    DecodeAs(Heroes::DamageHandler::DamageCall, *values);
    DecodeAs(Heroes::DamageHandler::HealCall, *values);
    DecodeAs(Heroes::DamageHandler::DeathCall, *values);
    DecodeAs(kScoreCall, *values);
    DecodeAs(kTeamCall, *values);
    return 0;
}

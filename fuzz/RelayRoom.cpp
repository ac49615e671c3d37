// libFuzzer entry for the relay's room logic: three greeted peers share a room, then the input is played
// as their packets, turn by turn. Each turn is a control byte (which peer; the top bits leave, rejoin or
// move the relay's clock on), a 16-bit length and that many bytes of messages after the protocol byte.
// Whatever the peers send, the relay must never crash, hang or leak, and keeps its bounds.
// Corpus: tests/fixtures/fuzz/RelayRoom/.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "fuzz/QuietLog.h"
#include "platform/net/MessageCodec.h"
#include "platform/net/RelayServer.h"

namespace Net = Quornix::Net;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Quornix::Engine::Application::Scope scope(Quornix::Fuzz::QuietApplication());
    std::int64_t now = 0;
    std::size_t outBytes = 0;
    Net::RelayServer relay([&](Net::PeerId, Net::Bytes&& packet) { outBytes += packet.size(); },
                           [&] { return now; });
    const auto send = [&](Net::PeerId peer, const Net::Message& m) {
        const Net::Bytes packet = Net::MessageCodec::Encode(m, nullptr);
        relay.OnPacket(peer, packet.data(), packet.size());
    };
    constexpr Net::PeerId Peers = 3;
    for (Net::PeerId peer = 1; peer <= Peers; ++peer) {
        relay.OnConnect(peer);
        send(peer, Net::Msg::Hello{"0.6", "p" + std::to_string(peer)});
        if (peer == 1)
            send(peer, Net::Msg::CreateRoom{"R", "L", {}, {}});
        else
            send(peer, Net::Msg::JoinRoom{"R", {}});
    }
    Net::Bytes packet;
    std::size_t at = 0;
    while (at + 3 <= size) {
        const std::uint8_t control = data[at];
        const std::size_t length = data[at + 1] | (std::size_t{data[at + 2]} << 8);
        at += 3;
        const Net::PeerId peer = 1 + control % Peers;
        switch (control >> 6) {
            case 1:
                relay.OnDisconnect(peer);
                relay.OnConnect(peer);
                send(peer, Net::Msg::Hello{"0.6", "again"});
                send(peer, Net::Msg::JoinRoom{"R", {}});
                break;
            case 2:
                now += 1000;
                break;
            default:
                break;
        }
        const std::size_t take = length < size - at ? length : size - at;
        packet.assign(1, Net::MessageCodec::ProtocolVersion);
        packet.insert(packet.end(), data + at, data + at + take);
        at += take;
        relay.OnPacket(peer, packet.data(), packet.size());
    }
    // What a joiner would be sent stays within the room's bounds, whatever was asked.
    relay.OnConnect(Peers + 1);
    send(Peers + 1, Net::Msg::Hello{"0.6", "late"});
    const std::size_t before = outBytes;
    send(Peers + 1, Net::Msg::JoinRoom{"R", {}});
    if (outBytes - before > Net::RelayServer::MaxBufferedBytesPerRoom + Net::MessageCodec::MaxPacketSize)
        std::abort();
    return 0;
}

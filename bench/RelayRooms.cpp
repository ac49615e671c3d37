// One relay carrying N rooms of six clients, each client writing a hero stream (position, rotation,
// running flag) 15 times a second. Reports the rooms one core carries in real time and the bytes per
// client per second, both ways.
#include <benchmark/benchmark.h>

#include "platform/net/MessageCodec.h"
#include "platform/net/RelayServer.h"

namespace {

using namespace Quornix::Net;

constexpr int ClientsPerRoom = 6;
constexpr int StreamsPerSecond = 15;

struct Setup {
    std::int64_t now = 0;
    std::uint64_t bytesToClients = 0;
    RelayServer relay{[this](PeerId, Bytes&& b) { bytesToClients += b.size(); }, [this] { return now; }};
    std::vector<Bytes> streamPackets;  // one per client, its view id written in

    explicit Setup(int rooms) {
        PeerId next = 1;
        for (int r = 0; r < rooms; ++r) {
            for (int c = 0; c < ClientsPerRoom; ++c) {
                const PeerId id = next++;
                relay.OnConnect(id);
                Send(id, Msg::Hello{"0.6", "p"});
                if (c == 0) {
                    RoomOptions o;
                    o.maxPlayers = ClientsPerRoom;
                    Send(id, Msg::CreateRoom{"room" + std::to_string(r), "ZarnLobby", o, {}});
                } else {
                    Send(id, Msg::JoinRoom{"room" + std::to_string(r), {}});
                }
                // The first view id of the actor's block: the relay grants blocks in join order.
                const std::int32_t viewId = FirstDynamicViewId + c * ViewIdBlockSize;
                Send(id,
                     Msg::Instantiate{viewId, "PlayerPrefab", {}, glm::quat(1, 0, 0, 0), 0, false, {}, 0});
                streamPackets.push_back(MessageCodec::Encode(
                    Msg::Stream{
                        viewId, {Value(glm::vec3(1, 2, 3)), Value(glm::quat(1, 0, 0, 0)), Value(true)}, 0, 0},
                    nullptr));
            }
        }
        bytesToClients = 0;
    }
    void Send(PeerId id, const Message& m) {
        Bytes b = MessageCodec::Encode(m, nullptr);
        relay.OnPacket(id, b.data(), b.size());
    }
    // One second of traffic: every client writes its stream 15 times.
    std::uint64_t Second() {
        std::uint64_t in = 0;
        for (int tick = 0; tick < StreamsPerSecond; ++tick) {
            now += 1000 / StreamsPerSecond;
            for (std::size_t c = 0; c < streamPackets.size(); ++c) {
                relay.OnPacket(static_cast<PeerId>(c + 1), streamPackets[c].data(), streamPackets[c].size());
                in += streamPackets[c].size();
            }
        }
        return in;
    }
};

void BM_RelayRoomsOneSecondOfStreams(benchmark::State& state) {
    const int rooms = static_cast<int>(state.range(0));
    Setup setup(rooms);
    std::uint64_t in = 0, seconds = 0;
    for (auto _ : state) {
        in += setup.Second();
        ++seconds;
    }
    const double clients = rooms * ClientsPerRoom;
    state.counters["rooms"] = rooms;
    state.counters["up_B_per_client_s"] = static_cast<double>(in) / seconds / clients;
    state.counters["down_B_per_client_s"] = static_cast<double>(setup.bytesToClients) / seconds / clients;
    // Rooms one core carries in real time: rooms / (processing seconds per simulated second).
    state.counters["rooms_per_core"] =
        benchmark::Counter(static_cast<double>(rooms) * seconds, benchmark::Counter::kIsRate);
    state.SetItemsProcessed(static_cast<std::int64_t>(seconds) * rooms * ClientsPerRoom * StreamsPerSecond);
}
BENCHMARK(BM_RelayRoomsOneSecondOfStreams)
    ->Arg(1)
    ->Arg(10)
    ->Arg(100)
    ->Arg(500)
    ->Unit(benchmark::kMillisecond);

}  // namespace

/*
 * Runs a relay server on top of one ENet host, translating between ENet peers and the relay's
 * numeric ids. After Start, Service turns network events into OnConnect, OnPacket and OnDisconnect
 * calls, and the relay's answers come back through Send, which looks the id up in `peers`. The id
 * also sits in the peer's data pointer, so later events can be traced to it.
 */
#include "platform/net/EnetRelayHost.h"

#include <enet/enet.h>

#include <chrono>
#include <unordered_map>

#include "platform/engine/core/Log.h"

namespace Quornix::Net {

namespace {
std::int64_t SteadyMs() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}
}  // namespace

EnetRelayHost::EnetRelayHost() {
    // The relay's clock counts milliseconds from this moment, not from the steady clock's own
    // epoch.
    const std::int64_t start = SteadyMs();
    relay = std::make_unique<RelayServer>([this](PeerId id, Bytes&& packet) { Send(id, std::move(packet)); },
                                          [start] { return SteadyMs() - start; });
}

EnetRelayHost::~EnetRelayHost() {
    Stop();
}

bool EnetRelayHost::Start(const std::string& address, std::uint16_t port, std::size_t maxPeers) {
    if (host) return false;
    if (enet_initialize() != 0) return false;
    initialised = true;
    ENetAddress bind{};
    if (enet_address_set_host(&bind, address.c_str()) != 0) {
        Engine::Log::Error("[Net relay] cannot resolve the listening address " + address);
        return false;
    }
    bind.port = port;
    host = enet_host_create(&bind, maxPeers, 1, 0, 0);
    if (!host) {
        Engine::Log::Error("[Net relay] cannot listen on " + address + ":" + std::to_string(port));
        return false;
    }
    // Read back from the host, because a requested port of 0 is replaced by the one the system
    // picked.
    boundPort = host->address.port;
    return true;
}

void EnetRelayHost::Send(PeerId id, Bytes&& packet) {
    if (!host) return;
    auto it = peers.find(id);
    if (it == peers.end()) return;
    ENetPacket* p = enet_packet_create(packet.data(), packet.size(), ENET_PACKET_FLAG_RELIABLE);
    // ENet takes the packet over only when the send succeeds; after a failure it must be destroyed
    // here.
    if (enet_peer_send(it->second, 0, p) != 0) enet_packet_destroy(p);
}

int EnetRelayHost::Service(std::uint32_t timeoutMs) {
    if (!host) return 0;
    int handled = 0;
    ENetEvent event;
    int result = enet_host_service(host, &event, timeoutMs);
    while (result > 0) {
        ++handled;
        switch (event.type) {
            case ENET_EVENT_TYPE_CONNECT: {
                const PeerId id = nextPeer++;
                event.peer->data = reinterpret_cast<void*>(static_cast<std::uintptr_t>(id));
                peers[id] = event.peer;
                relay->OnConnect(id);
                break;
            }
            case ENET_EVENT_TYPE_RECEIVE:
                relay->OnPacket(static_cast<PeerId>(reinterpret_cast<std::uintptr_t>(event.peer->data)),
                                event.packet->data, event.packet->dataLength);
                enet_packet_destroy(event.packet);
                break;
            case ENET_EVENT_TYPE_DISCONNECT: {
                const auto id = static_cast<PeerId>(reinterpret_cast<std::uintptr_t>(event.peer->data));
                // Erased before the relay is told, so anything it sends to this id while handling
                // the loss is dropped in Send.
                peers.erase(id);
                relay->OnDisconnect(id);
                event.peer->data = nullptr;
                break;
            }
            default:
                break;
        }
        // Only the first call may wait up to `timeoutMs`; this one drains events already queued
        // without waiting.
        result = enet_host_check_events(host, &event);
    }
    enet_host_flush(host);
    return handled;
}

void EnetRelayHost::Stop() {
    if (host) {
        // The peer pointers refer to the host's memory, so the map is cleared with it, and ENet is
        // shut down only afterwards.
        enet_host_destroy(host);
        host = nullptr;
        peers.clear();
    }
    if (initialised) {
        enet_deinitialize();
        initialised = false;
    }
}

}  // namespace Quornix::Net

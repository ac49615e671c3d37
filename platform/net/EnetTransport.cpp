/*
 * Connects one client to a relay over ENet and reports what happens as transport events. Open
 * starts the connection but does not wait for it; the outcome arrives later through Poll, which
 * also drives ENet's sending and receiving. Packets sent before the connection stands are held in
 * `pending` and go out in order once it does.
 */
#include "platform/net/EnetTransport.h"

#include <enet/enet.h>

#include "platform/engine/core/Log.h"

namespace Quornix::Net {

namespace {

constexpr enet_uint32 ConnectTimeoutMs = 5000;

class EnetTransport final : public Transport {
public:
    EnetTransport(std::string host, std::uint16_t port) : hostName(std::move(host)), port(port) {}
    ~EnetTransport() override { Close(); }

    bool Open() override {
        if (enet_initialize() != 0) return false;
        initialised = true;
        // A null address makes a host that only connects out, here with one peer, one channel and
        // no bandwidth limits.
        host = enet_host_create(nullptr, 1, 1, 0, 0);
        if (!host) return false;
        ENetAddress address{};
        if (enet_address_set_host(&address, hostName.c_str()) != 0) {
            Engine::Log::Error("[Net] cannot resolve relay host " + hostName);
            return false;
        }
        address.port = port;
        peer = enet_host_connect(host, &address, 1, 0);
        if (!peer) return false;
        // The 0 keeps ENet's default limit; the other two set the minimum and maximum timeout to
        // 5000 and 10000 ms.
        enet_peer_timeout(peer, 0, ConnectTimeoutMs, ConnectTimeoutMs * 2);
        return true;
    }

    void Send(Bytes packet) override {
        if (!peer || !connected) {
            pending.push_back(std::move(packet));
            return;
        }
        ENetPacket* p = enet_packet_create(packet.data(), packet.size(), ENET_PACKET_FLAG_RELIABLE);
        // A failed send leaves the packet with the caller, which must then destroy it.
        if (enet_peer_send(peer, 0, p) != 0) enet_packet_destroy(p);
    }

    void Flush() override {
        if (host) enet_host_flush(host);
    }

    void Poll(std::vector<TransportEvent>& events) override {
        if (!host) return;
        ENetEvent event;
        while (host && enet_host_service(host, &event, 0) > 0) {
            switch (event.type) {
                case ENET_EVENT_TYPE_CONNECT:
                    // Set before the queue is sent, as Send would otherwise push each packet back
                    // into `pending` while the loop walks it.
                    connected = true;
                    events.push_back({TransportEvent::Kind::Connected, {}});
                    for (auto& packet : pending) Send(std::move(packet));
                    pending.clear();
                    break;
                case ENET_EVENT_TYPE_RECEIVE:
                    events.push_back(
                        {TransportEvent::Kind::Received,
                         Bytes(event.packet->data, event.packet->data + event.packet->dataLength)});
                    enet_packet_destroy(event.packet);
                    break;
                case ENET_EVENT_TYPE_DISCONNECT:
                    // ENet has let go of this peer, so Close must not disconnect it and only
                    // destroys the host.
                    peer = nullptr;
                    connected = false;
                    events.push_back({TransportEvent::Kind::Disconnected, {}});
                    return;
                default:
                    break;
            }
        }
    }

    void Close() override {
        if (peer) {
            enet_peer_disconnect_now(peer, 0);
            peer = nullptr;
        }
        // The host must go before enet_deinitialize, and the cleared pointers make a second Close,
        // as from the destructor, do nothing.
        if (host) {
            enet_host_flush(host);
            enet_host_destroy(host);
            host = nullptr;
        }
        if (initialised) {
            enet_deinitialize();
            initialised = false;
        }
    }

private:
    std::string hostName;
    std::uint16_t port;
    ENetHost* host = nullptr;
    ENetPeer* peer = nullptr;
    bool connected = false;
    bool initialised = false;
    std::vector<Bytes> pending;
};

}  // namespace

std::unique_ptr<Transport> CreateEnetTransport(const std::string& host, std::uint16_t port) {
    return std::make_unique<EnetTransport>(host, port);
}

}  // namespace Quornix::Net

#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>

#include "platform/net/RelayServer.h"

typedef struct _ENetHost ENetHost;
typedef struct _ENetPeer ENetPeer;

namespace Quornix::Net {

// The relay behind an ENet host: accepts clients, feeds their packets to the relay and sends its answers.
class EnetRelayHost {
public:
    EnetRelayHost();
    ~EnetRelayHost();
    EnetRelayHost(const EnetRelayHost&) = delete;
    EnetRelayHost& operator=(const EnetRelayHost&) = delete;

    // Binds to `address` ("127.0.0.1" by default) and `port` (0: any free port). False on failure.
    bool Start(const std::string& address, std::uint16_t port, std::size_t maxPeers = 4000);
    // The bound port.
    std::uint16_t Port() const { return boundPort; }
    // Handles what arrives for up to `timeoutMs`; returns how many events were handled.
    int Service(std::uint32_t timeoutMs);
    void Stop();

    RelayServer& Relay() { return *relay; }

private:
    void Send(PeerId id, Bytes&& packet);

    ENetHost* host = nullptr;
    std::unique_ptr<RelayServer> relay;
    std::uint16_t boundPort = 0;
    std::unordered_map<PeerId, ENetPeer*> peers;
    PeerId nextPeer = 1;
    bool initialised = false;
};

}  // namespace Quornix::Net

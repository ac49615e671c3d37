#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <random>
#include <unordered_map>
#include <vector>

#include "platform/engine/core/RingQueue.h"
#include "platform/net/RelayServer.h"
#include "platform/net/Transport.h"

namespace Quornix::Net {

// Simulated conditions of every in-process link. Delays are drawn per packet; a lost packet is sent
// again after `retransmitMs`, and packets never overtake each other, as on a reliable ordered channel.
struct LinkConditions {
    int latencyMs = 0;    // one way
    int jitterMs = 0;     // added uniformly from 0 to this
    double lossRate = 0;  // chance that one attempt is lost, below 1
    int retransmitMs = 100;
};

// A relay in this process and the links of its clients. Packets cross at frame boundaries: a client's
// packets reach the relay when due on that client's clock, and the relay's answers reach each client at
// its own next poll once due on its clock. Deterministic for a given seed and stepping order.
class InProcessNetwork : public std::enable_shared_from_this<InProcessNetwork> {
public:
    explicit InProcessNetwork(std::uint64_t seed = 1);
    ~InProcessNetwork();

    // A new link whose delays are measured on `clock` (the client's wall clock).
    std::unique_ptr<Transport> CreateLink(TimeSource clock);

    void SetConditions(const LinkConditions& value) { conditions = value; }
    const LinkConditions& Conditions() const { return conditions; }
    // While stalled nothing crosses any link (a dead connection that has not been noticed yet).
    void SetStalled(bool value) { stalled = value; }
    // Ends every link as if the relay went away.
    void DropAll();
    // Sees every packet a client takes off its link, in order, as the client reads it: the wire side of
    // a replay trace.
    using ReceiveTap = std::function<void(PeerId, const Bytes&)>;
    void SetReceiveTap(ReceiveTap tap) { receiveTap = std::move(tap); }

    RelayServer& Relay() { return relay; }

private:
    class Link;
    friend class Link;
    struct Packet {
        std::int64_t dueMs = 0;
        Bytes data;
    };
    struct Endpoint {
        Link* link = nullptr;
        TimeSource clock;
        // Kept rings: a steady link allocates nothing.
        Engine::RingQueue<Packet> up;    // toward the relay, due on the client's clock
        Engine::RingQueue<Packet> down;  // toward the client, due on the client's clock
        std::int64_t lastUpDue = 0;
        std::int64_t lastDownDue = 0;
        bool open = true;
        bool dropped = false;
    };

    std::int64_t Delay();
    void PumpUp(PeerId id);
    void Deliver(PeerId id, Bytes&& packet);
    std::int64_t RelayClock() const { return relayNow; }
    void Detach(PeerId id);
    // A packet buffer that has been read, for the next packet to cross: one with room for `size` bytes
    // when one is kept.
    Bytes Spare(std::size_t size);
    void Recycle(Bytes&& packet);

    RelayServer relay;
    LinkConditions conditions;
    bool stalled = false;
    ReceiveTap receiveTap;
    std::mt19937_64 random;
    std::unordered_map<PeerId, Endpoint> endpoints;
    PeerId nextPeer = 1;
    std::int64_t relayNow = 0;
    std::vector<Bytes> spares;
};

}  // namespace Quornix::Net

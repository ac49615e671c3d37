/*
 * Simulates the network between clients and a relay in one process, with delay, jitter and loss
 * but no sockets. A sent packet gets a due time on its client's clock and waits in the endpoint's
 * `up` queue until PumpUp hands it to the relay; answers come through Deliver into `down` and
 * leave in Poll. Nothing runs on its own, so a client must keep polling for delayed packets to
 * move. Buffers that have been read return through Recycle and are used again by Deliver.
 */
#include "platform/net/InProcessNetwork.h"

#include <algorithm>

namespace Quornix::Net {

namespace {
// Spare buffers kept, and the largest one kept: a joiner's burst is let go.
constexpr std::size_t MaxSpares = 64;
constexpr std::size_t MaxSpareBytes = 64 * 1024;
// A buffer that must grow takes at least this, so packets growing to a battle's size do not grow it again.
constexpr std::size_t MinSpareBytes = 2 * 1024;
}  // namespace

class InProcessNetwork::Link final : public Transport {
public:
    Link(std::shared_ptr<InProcessNetwork> network, TimeSource clock)
        : network(std::move(network)), clock(std::move(clock)) {}
    ~Link() override { Close(); }

    bool Open() override {
        if (id != 0) return false;
        id = network->nextPeer++;
        auto& endpoint = network->endpoints[id];
        endpoint.link = this;
        endpoint.clock = clock;
        // The relay's time follows the furthest client clock seen, so it never runs backwards when
        // the clients' clocks differ.
        network->relayNow = std::max(network->relayNow, clock());
        network->relay.OnConnect(id);
        pendingConnected = true;
        return true;
    }
    void Send(Bytes packet) override {
        auto it = network->endpoints.find(id);
        if (it == network->endpoints.end() || !it->second.open) return;
        auto& endpoint = it->second;
        // Never due before the previous packet, which keeps the order. Example: if that one is due
        // at 150 and this one, sent at 110, draws 20 ms, it waits until 150 rather than 130.
        std::int64_t due = std::max(endpoint.lastUpDue, clock() + network->Delay());
        endpoint.lastUpDue = due;
        endpoint.up.push_back({due, std::move(packet)});
        network->PumpUp(id);
    }
    void Poll(std::vector<TransportEvent>& events) override {
        if (pendingConnected) {
            pendingConnected = false;
            events.push_back({TransportEvent::Kind::Connected, {}});
        }
        auto it = network->endpoints.find(id);
        if (it == network->endpoints.end()) return;
        network->PumpUp(id);
        auto& endpoint = network->endpoints[id];
        const std::int64_t now = clock();
        while (!network->stalled && !endpoint.down.empty() && endpoint.down.front().dueMs <= now) {
            if (network->receiveTap) network->receiveTap(id, endpoint.down.front().data);
            events.push_back({TransportEvent::Kind::Received, std::move(endpoint.down.front().data)});
            endpoint.down.pop_front();
        }
        // Checked after the queue, so on a link that is not stalled the packets already due are
        // handed over first; what remains is lost with the endpoint.
        if (endpoint.dropped) {
            events.push_back({TransportEvent::Kind::Disconnected, {}});
            network->endpoints.erase(id);
            id = 0;
        }
    }
    void Recycle(Bytes&& packet) override { network->Recycle(std::move(packet)); }
    void Close() override {
        if (id == 0) return;
        network->Detach(id);
        id = 0;
        pendingConnected = false;
    }

private:
    std::shared_ptr<InProcessNetwork> network;
    TimeSource clock;
    PeerId id = 0;
    bool pendingConnected = false;
};

InProcessNetwork::InProcessNetwork(std::uint64_t seed)
    : relay([this](PeerId id, Bytes&& packet) { Deliver(id, std::move(packet)); },
            [this] { return RelayClock(); }),
      random(seed) {}

InProcessNetwork::~InProcessNetwork() = default;

// The network must be owned by a std::shared_ptr, or shared_from_this throws; the link then keeps
// it alive.
std::unique_ptr<Transport> InProcessNetwork::CreateLink(TimeSource clock) {
    return std::make_unique<Link>(shared_from_this(), std::move(clock));
}

std::int64_t InProcessNetwork::Delay() {
    std::int64_t delay = conditions.latencyMs;
    if (conditions.jitterMs > 0)
        delay += std::uniform_int_distribution<std::int64_t>(0, conditions.jitterMs)(random);
    if (conditions.lossRate > 0) {
        // Each lost attempt adds a full retransmit wait: 50 ms latency and two losses at 100 ms
        // give 250. The cap of 0.95 lets the loop end even for a rate of 1.
        std::bernoulli_distribution lost(std::min(conditions.lossRate, 0.95));
        while (lost(random)) delay += conditions.retransmitMs;
    }
    return delay;
}

void InProcessNetwork::PumpUp(PeerId id) {
    if (stalled) return;
    auto it = endpoints.find(id);
    if (it == endpoints.end()) return;
    const std::int64_t now = it->second.clock();
    relayNow = std::max(relayNow, now);
    while (true) {
        // Looked up afresh each turn, so the loop does not depend on the endpoint outliving the
        // relay's handling of a packet.
        it = endpoints.find(id);
        if (it == endpoints.end() || it->second.up.empty() || it->second.up.front().dueMs > now) return;
        Bytes packet = std::move(it->second.up.front().data);
        it->second.up.pop_front();
        relay.OnPacket(id, packet.data(), packet.size());
        Recycle(std::move(packet));
    }
}

Bytes InProcessNetwork::Spare(std::size_t size) {
    if (spares.empty()) return {};
    // The newest that holds it, so a large packet takes a large buffer and none grows.
    for (auto it = spares.rbegin(); it != spares.rend(); ++it)
        if (it->capacity() >= size) {
            // Swapped to the end so that taking it is a cheap pop; if none is large enough, the
            // newest is taken and Deliver grows it.
            it->swap(spares.back());
            break;
        }
    Bytes packet = std::move(spares.back());
    spares.pop_back();
    return packet;
}

void InProcessNetwork::Recycle(Bytes&& packet) {
    if (packet.capacity() == 0 || packet.capacity() > MaxSpareBytes || spares.size() >= MaxSpares) return;
    packet.clear();
    spares.push_back(std::move(packet));
}

void InProcessNetwork::Deliver(PeerId id, Bytes&& packet) {
    auto it = endpoints.find(id);
    if (it == endpoints.end() || !it->second.open) return;
    auto& endpoint = it->second;
    std::int64_t due = std::max(endpoint.lastDownDue, endpoint.clock() + Delay());
    endpoint.lastDownDue = due;
    // Copied into a spare buffer, so the relay keeps its own for the next packet.
    Bytes copy = Spare(packet.size());
    // A 300-byte packet asks for 2048 bytes, a 3000-byte one for its own size.
    if (copy.capacity() < packet.size()) copy.reserve(std::max(packet.size(), MinSpareBytes));
    copy.assign(packet.begin(), packet.end());
    endpoint.down.push_back({due, std::move(copy)});
}

void InProcessNetwork::Detach(PeerId id) {
    auto it = endpoints.find(id);
    if (it == endpoints.end()) return;
    // Removed first, so whatever the relay sends to this id during OnDisconnect finds no endpoint.
    endpoints.erase(it);
    relay.OnDisconnect(id);
}

void InProcessNetwork::DropAll() {
    std::vector<PeerId> ids;
    for (auto& [id, endpoint] : endpoints)
        if (!endpoint.dropped) ids.push_back(id);
    // The relay hears of the losses in peer order, not in the hash table's.
    std::sort(ids.begin(), ids.end());
    for (PeerId id : ids) {
        // Marked before the relay is told, so its answers to this peer are refused in Deliver. The
        // endpoint itself stays for the link's next Poll, which reports the loss and erases it.
        endpoints[id].dropped = true;
        endpoints[id].open = false;
        relay.OnDisconnect(id);
    }
}

}  // namespace Quornix::Net

#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/engine/core/BlockPool.h"
#include "platform/engine/core/LogThrottle.h"
#include "platform/net/ByteWriter.h"
#include "platform/net/Message.h"
#include "platform/net/MessageCodec.h"
#include "platform/net/NetworkTypes.h"

namespace Quornix::Net {

// The room service: lobbies, rooms, actor numbers, view ids, buffered calls and the forwarding of
// properties, instantiations, calls and streams. Transport-free: packets come in through OnPacket and
// leave through the send function, so the same server runs in process and behind ENet.
// Single-threaded; the caller serialises the calls.
class RelayServer {
public:
    // Blocks of view ids one player may hold in a room: far more than a battle uses.
    static constexpr std::size_t MaxViewIdBlocksPerPlayer = 256;
    static constexpr int RefusalLinesPerSecond = 20;
    // What one player can make everyone else hold. A hero with its projectiles and effects stays far
    // below these; room objects (pools, bots, creatures) are the master's and have their own share.
    static constexpr std::size_t MaxObjectsPerPlayer = 128;
    static constexpr std::size_t MaxRoomObjects = 1024;
    // Buffered messages are replayed to every joiner: their calls by count, all of them by bytes. The room's
    // share can outgrow one packet; a joiner gets it over several.
    static constexpr std::size_t MaxBufferedCallsPerPlayer = 1024;
    static constexpr std::size_t MaxBufferedCallsPerRoom = 4096;
    static constexpr std::size_t MaxBufferedBytesPerPlayer = 1024 * 1024;
    static constexpr std::size_t MaxBufferedBytesPerRoom = 8 * 1024 * 1024;
    // Dropped buffered bodies kept for their room.
    static constexpr std::size_t MaxSpareBodies = 64;
    // Room kept for the value list of a call, instantiation or stream passed on, before any is read.
    static constexpr std::size_t FirstValueListBytes = 1024;
    // Seconds between two lines about one player hitting one bound.
    static constexpr double BoundLineInterval = 5.0;

    using SendFunction = std::function<void(PeerId, Bytes&&)>;
    // Milliseconds of the relay's clock, the room's network time.
    using ClockFunction = std::function<std::int64_t()>;

    struct Stats {
        std::uint64_t packetsIn = 0;
        std::uint64_t packetsOut = 0;
        std::uint64_t bytesIn = 0;
        std::uint64_t bytesOut = 0;
        std::uint64_t droppedMessages = 0;
        std::uint64_t unloggedRefusals = 0;
        std::uint64_t overBound = 0;  // messages refused for a volume bound
    };

    RelayServer(SendFunction send, ClockFunction clock);
    ~RelayServer();

    void OnConnect(PeerId peer);
    void OnPacket(PeerId peer, const std::uint8_t* data, std::size_t size);
    void OnDisconnect(PeerId peer);

    std::size_t RoomCount() const { return rooms.size(); }
    std::size_t PeerCount() const { return peers.size(); }
    const Stats& GetStats() const { return stats; }
    // Names of the rooms a peer of `lobby` could see, for tests and the relay's status line.
    std::vector<std::string> RoomNames() const;

private:
    struct Room;
    struct Peer {
        bool greeted = false;
        std::string gameVersion;
        std::string nickName;
        Room* room = nullptr;
        std::int32_t actor = 0;
        std::vector<std::int64_t> viewBlocks;  // indices of the blocks granted in the room
        Bytes outbox;
        // Full packets waiting for the next flush, ahead of the outbox.
        std::vector<Bytes> sealed;
        // The size the last packet sent reached: the next one starts with that room.
        std::size_t lastPacketSize = 0;
    };
    struct ViewState {
        std::int32_t owner = 0;  // 0: owned by the room
        bool sceneObject = false;
    };
    struct BufferedEvent {
        std::int32_t viewId = 0;
        std::int32_t sender = 0;  // 0 for a room object's instantiation
        Bytes message;            // encoded kind, length and body
        std::int32_t author = 0;  // the actor its bytes are counted against
        bool call = false;
    };
    struct BufferUse {
        std::size_t calls = 0;
        std::size_t bytes = 0;
    };
    struct Room {
        std::string name;
        std::string lobby;
        std::string gameVersion;
        RoomOptions options;
        std::uint64_t sequence = 0;
        std::vector<std::int32_t> order;  // actors in join order
        std::unordered_map<std::int32_t, PeerId> actorPeers;
        // The players' peers in join order, beside `order`: a broadcast reaches them without a lookup.
        std::vector<std::pair<PeerId, Peer*>> members;
        std::map<std::int32_t, PlayerRecord> players;
        std::int32_t master = 0;
        std::int32_t nextActor = 1;
        // Wide, so it cannot wrap into ids already granted; grants stop at the top of the id range.
        std::int64_t nextViewId = FirstDynamicViewId;
        std::unordered_map<std::int64_t, std::int32_t> blockOwners;  // block index to actor
        // Objects come and go all battle long: the maps' entries reuse their memory.
        template <class V>
        using ByInt = std::unordered_map<std::int32_t, V, std::hash<std::int32_t>, std::equal_to<std::int32_t>,
                                         Engine::PoolAllocator<std::pair<const std::int32_t, V>>>;
        ByInt<ViewState> views;
        std::vector<BufferedEvent> buffer;
        ByInt<BufferUse> bufferUse;  // by author
        BufferUse bufferTotal;
        ByInt<std::size_t> objects;  // live views by owner, 0 the room's
        std::set<std::int64_t> freeBlocks;  // blocks given back, granted again lowest first
    };

    void Handle(PeerId id, Peer& peer, Message& message);
    void HandleRoom(PeerId id, Peer& peer, Msg::CreateRoom& m);
    void HandleRoom(PeerId id, Peer& peer, Msg::JoinRandomRoom& m);
    void HandleRoom(PeerId id, Peer& peer, Msg::JoinRoom& m);
    void HandleInRoom(Peer& peer, Msg::SetRoomProperties& m);
    void HandleInRoom(Peer& peer, Msg::SetPlayerProperties& m);
    void HandleInRoom(Peer& peer, Msg::SetRoomFlags& m);
    void HandleInRoom(Peer& peer, Msg::Instantiate& m);
    void HandleInRoom(Peer& peer, Msg::Destroy& m);
    void HandleInRoom(Peer& peer, Msg::Rpc& m);
    void HandleInRoom(Peer& peer, Msg::RemoveRpcs& m);
    void HandleInRoom(Peer& peer, Msg::Stream& m);
    void HandleInRoom(PeerId id, Peer& peer, Msg::RequestViewIds& m);

    void Join(PeerId id, Peer& peer, Room& room, const Hashtable& playerProperties);
    void Leave(Peer& peer);
    // Grants the peer the room's next block of view ids; none when it holds its share or the ids ran out.
    std::optional<std::int32_t> GrantViewIds(Peer& peer, Room& room);
    bool Granted(const Peer& peer, std::int32_t viewId) const;
    // Whether a message of `kind` from the peer is handled at all; refusals are logged here.
    bool Accepts(const Peer& peer, std::size_t kind);
    bool Controls(const Room& room, std::int32_t actor, std::int32_t viewId) const;
    // Whether the peer may write every key of the change; a key the room gives to the master, written by
    // anyone else, refuses the whole change with one line per sender and interval.
    bool MayWriteRoomProperties(const Peer& peer, const Hashtable& changes);
    void Fail(PeerId id, Msg::Operation op, ErrorCode code, std::string text);
    void Reject(Peer& peer, std::string_view what);
    // Error lines about refused input, at most RefusalLinesPerSecond of them; the rest are counted and
    // the count is logged when the next second's first refusal comes.
    void LogRefusal(const std::string& line);

    // Volume bounds. Each refusal is one throttled line per player and bound.
    bool MayMakeObject(Peer& peer, Room& room, bool sceneObject);
    void ForgetView(Room& room, std::int32_t viewId);
    // Keeps the message for joiners unless that would take its author or the room past a bound.
    bool Buffer(Peer& peer, Room& room, BufferedEvent event);
    void EraseBuffered(Room& room, const std::function<bool(const BufferedEvent&)>& drop);
    // Gives the leaving player's blocks back, except those with a view still in play.
    void ReleaseViewBlocks(Peer& peer, Room& room);
    void RefuseOverBound(const Peer& peer, std::string_view bound, const std::string& text);

    // Calls and streams are encoded as they are, not copied into a Message first.
    template <class M>
    void SendTo(PeerId id, const M& message);
    void SendEncoded(PeerId id, std::span<const std::uint8_t> encoded);
    void SendEncoded(PeerId id, Peer& peer, std::span<const std::uint8_t> encoded);
    // The message's body in `scratch`, whose room is kept from message to message.
    template <class M>
    std::span<const std::uint8_t> EncodeScratch(const M& message);
    // To every player of the room but `except`.
    template <class M>
    void Broadcast(Room& room, const M& message, std::int32_t except);
    // The message's body in a buffer of its own, for the room's buffer; the room's dropped bodies lend
    // their room to the next.
    template <class M>
    Bytes EncodeBody(const M& message);
    void Flush();
    static Hashtable LobbyProperties(const Room& room);

public:
    // A random join's expected maximum is an upper bound: a search that expects 6 players also finds
    // rooms made for fewer (a post-beginner's room of 3), never a bigger or unlimited one; 0 expects any.
    // The lobby filter keeps the modes apart, so a smaller room of another mode is not offered.
    static bool FitsExpectedMax(std::uint8_t roomMax, std::uint8_t expectedMax);

private:
    static void ApplyProperties(Hashtable& target, const Hashtable& changes);

    SendFunction send;
    ClockFunction clock;
    std::unordered_map<PeerId, Peer> peers;
    std::vector<std::unique_ptr<Room>> rooms;
    // The same rooms by name: a join or a creation by name finds its room without walking them all.
    std::unordered_map<std::string, Room*> roomsByName;
    std::map<std::string, std::uint64_t, std::less<>> lastMatched;  // serial matching cursor per lobby
    std::uint64_t nextSequence = 1;
    std::uint64_t generatedNames = 0;
    std::vector<PeerId> dirty;
    std::vector<PeerId> flushing;
    Bytes scratch;
    std::vector<Bytes> spareBodies;
    // What packets are decoded into, kept from packet to packet.
    MessageCodec::Scratch decoded;
    Stats stats;
    std::int64_t refusalWindowMs = 0;
    int refusalLines = 0;
    std::uint64_t refusalsUnlogged = 0;
    Engine::LogThrottle ownershipLog;
    Engine::LogThrottle boundLines{BoundLineInterval};
};

}  // namespace Quornix::Net

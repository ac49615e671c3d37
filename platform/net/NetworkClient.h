#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/engine/core/BlockPool.h"
#include "platform/engine/core/Log.h"
#include "platform/net/CustomTypes.h"
#include "platform/net/Message.h"
#include "platform/net/MessageCodec.h"
#include "platform/net/NetworkCallbacks.h"
#include "platform/net/NetworkSettings.h"
#include "platform/net/NetworkStream.h"
#include "platform/net/NetworkTypes.h"
#include "platform/net/Player.h"
#include "platform/net/Room.h"
#include "platform/net/TextMap.h"
#include "platform/net/Transport.h"

namespace Quornix::Net {

class InProcessNetwork;

// Who sent a call or a stream write, and when on the room's clock.
struct MessageInfo {
    PlayerPtr sender;  // none when the sender has left
    std::int32_t senderActor = 0;
    double timestamp = 0;  // network time in seconds
    std::int32_t viewId = 0;
};

struct InstantiateInfo {
    std::int32_t viewId = 0;
    std::string prefabName;
    glm::vec3 position{0};
    glm::quat rotation{1, 0, 0, 0};
    std::uint8_t group = 0;
    bool sceneObject = false;
    std::int32_t ownerActor = 0;  // 0 for objects owned by the room
    std::int32_t creatorActor = 0;
    ValueArray data;
};

// The receiving side of one view: its remote calls and its stream.
class ViewEndpoint {
public:
    virtual ~ViewEndpoint() = default;
    virtual void OnNetworkRpc(const std::string& method, const ValueArray& arguments,
                              const MessageInfo& info) = 0;
    // Writing on the controlling client at the serialization rate, reading everywhere else.
    virtual void OnNetworkSerialize(NetworkStream& stream, const MessageInfo& info) = 0;
};

// Creates and removes the scene objects of networked views (the engine binding implements it).
class ViewHost {
public:
    virtual ~ViewHost() = default;
    // False when the object cannot be made (an unknown template).
    virtual bool OnNetworkInstantiate(const InstantiateInfo& info) = 0;
    virtual void OnNetworkDestroy(std::int32_t viewId) = 0;
};

// One client of the real-time service: connection, matchmaking, the room with its players and properties,
// networked views, remote calls, state streams and network time. Drive it with Service() once a frame.
class NetworkClient {
public:
    NetworkClient();
    ~NetworkClient();
    NetworkClient(const NetworkClient&) = delete;
    NetworkClient& operator=(const NetworkClient&) = delete;

    // Milliseconds of the wall clock that paces sends, streams and pings (the application's clock).
    void SetTimeSource(TimeSource source);
    NetworkSettings& Settings() { return settings; }
    CustomTypes& Types() { return customTypes; }
    const CustomTypes& Types() const { return customTypes; }

    // Connection.
    bool ConnectUsingSettings(const std::string& gameVersion);
    void Disconnect();
    ClientState State() const { return state; }
    bool IsConnected() const {
        return state != ClientState::Disconnected && state != ClientState::Connecting;
    }
    bool InRoom() const { return state == ClientState::Joined; }
    const std::string& GameVersion() const { return gameVersion; }

    // Matchmaking. Each returns false when the request cannot be made now (not connected, busy, in a room).
    // A random join offers open, visible, not full rooms of the lobby and game version that match the
    // filter and whose maximum is at most `expectedMaxPlayers` (0: any): a search for 6 also finds a room
    // made for 3 (RelayServer::FitsExpectedMax).
    bool JoinRandomRoom(const Hashtable& expectedProperties, std::uint8_t expectedMaxPlayers,
                        MatchmakingMode mode, const TypedLobby& lobby, const std::string& sqlFilter,
                        const std::vector<std::string>& expectedUsers = {});
    bool CreateRoom(const std::string& roomName, const RoomOptions& options, const TypedLobby& lobby);
    bool JoinRoom(const std::string& roomName);
    bool LeaveRoom();

    // Room and players.
    const Room* CurrentRoom() const { return InRoom() ? &room : nullptr; }
    PlayerPtr LocalPlayer() const { return localPlayer; }
    // In join order.
    const std::vector<PlayerPtr>& PlayerList() const { return players; }
    PlayerPtr FindPlayer(std::int32_t actorNumber) const;
    PlayerPtr MasterClient() const;
    // Logs a refusal of something a peer sent, once per kind and sender per interval of this client's clock.
    void LogPeerRefusal(std::string_view kind, std::int32_t sender, std::string_view text,
                        Engine::LogLevel level = Engine::LogLevel::Warning);
    bool IsMasterClient() const { return InRoom() && localPlayer && localPlayer->isMasterClient; }
    void SetNickName(const std::string& name);
    const std::string& NickName() const { return nickName; }
    // Applied to the local copy at once, then sent; a null value removes the key. Another player's table
    // is the master's to write (unless the room lets anyone): any other client is refused at once, logged,
    // with nothing changed, as the relay would drop the write.
    bool SetPlayerCustomProperties(std::int32_t actorNumber, const Hashtable& properties);
    bool SetLocalPlayerCustomProperties(const Hashtable& properties);
    bool SetRoomCustomProperties(const Hashtable& properties);
    // Master client only.
    bool SetRoomVisible(bool visible);
    bool SetRoomOpen(bool open);

    // Views.
    void SetViewHost(ViewHost* host) { viewHost = host; }
    void RegisterView(std::int32_t viewId, ViewEndpoint* endpoint);
    void UnregisterView(std::int32_t viewId, ViewEndpoint* endpoint);
    // The new view id (the object exists when this returns), or 0 when not in a room or not allowed.
    std::int32_t Instantiate(const std::string& prefabName, const glm::vec3& position,
                             const glm::quat& rotation, std::uint8_t group, const ValueArray& data);
    // An object owned by the room, controlled by whoever is master; master client only.
    std::int32_t InstantiateSceneObject(const std::string& prefabName, const glm::vec3& position,
                                        const glm::quat& rotation, std::uint8_t group,
                                        const ValueArray& data);
    bool Destroy(std::int32_t viewId);
    // Owner's actor number: 0 for room objects and fixed scene views, -1 for an unknown view.
    std::int32_t OwnerOf(std::int32_t viewId) const;
    bool IsMine(std::int32_t viewId) const;
    // Whether `actor` speaks for the view as this client knows it: its owner, or the master for one the
    // room owns. False for a view this client does not know.
    bool ActsFor(std::int32_t actor, std::int32_t viewId) const;
    // Whether `actor` is the master or speaks for the view.
    bool IsMasterOrActsFor(std::int32_t actor, std::int32_t viewId) const;
    bool IsKnownView(std::int32_t viewId) const;
    const InstantiateInfo* FindInstantiation(std::int32_t viewId) const;
    // The same, for a view to keep: shared, so the view reads it without a copy of its data.
    std::shared_ptr<const InstantiateInfo> SharedInstantiation(std::int32_t viewId) const;

    // Remote calls, arguments encoded at the call. The name and arguments are taken, so a call made from
    // temporaries copies neither.
    bool Rpc(std::int32_t viewId, std::string method, RpcTarget target, ValueArray arguments);
    bool Rpc(std::int32_t viewId, std::string method, std::int32_t targetActor, ValueArray arguments);
    // The same written into a call the client keeps: `fill` writes the arguments over the list it is
    // given, whose room (and the method's) serves the next call, so a steady stream of calls makes nothing.
    template <class F>
    bool RpcWith(std::int32_t viewId, std::string_view method, RpcTarget target, F&& fill) {
        if (!InRoom()) return false;
        const KeptCall call(*this, viewId, method);
        fill(call.message->arguments);
        return Dispatch(*call.message, target);
    }
    template <class F>
    bool RpcWith(std::int32_t viewId, std::string_view method, std::int32_t targetActor, F&& fill) {
        if (!InRoom()) return false;
        const KeptCall call(*this, viewId, method);
        fill(call.message->arguments);
        return Dispatch(*call.message, targetActor);
    }
    void RemoveRpcs(std::int32_t viewId);
    // A view declared `method`, whose arguments `shape` makes: its kept call and the list its calls are
    // read into are made now, of those kinds, so the first call sent or heard in battle allocates nothing.
    void ExpectCall(std::string_view method, ValueArray (*shape)());
    // Something makes networked objects of data `shape` makes, up to `count` alive at once (a weapon's
    // shots in flight): spare records for that many, of that data's size, are kept from now on (made now
    // with the data's room, within the spares' bound), so the first of those objects made or heard in
    // battle allocate nothing.
    void ExpectInstantiations(std::size_t count, ValueArray (*shape)());

    // Time: network time shared by the room in seconds, and the time of the last acknowledged send.
    double Time() const;
    std::int32_t ServerTimestamp() const;
    std::int32_t LastAckTimestamp() const { return lastAck; }
    // Round trip in milliseconds, from the last ping.
    std::int64_t RoundTripTime() const { return roundTrip; }

    // While a scene loads, calls for views that do not exist yet wait for them instead of being dropped;
    // each is delivered at the first service step that finds its view. Networked objects that arrive
    // meanwhile (a room's buffered ones, for a client that has just joined) are made when the hold ends,
    // in the scene then loaded, instead of in the one about to be left. Ending the hold makes them, then
    // delivers what can be delivered and drops the rest with a warning each.
    static constexpr std::size_t MaxHeldCalls = 4096;
    void HoldCallsForMissingViews(bool hold);
    bool HoldsCalls() const { return holdCalls; }
    std::size_t HeldCallCount() const { return held.size(); }

    // Callback targets: only these receive the callbacks.
    void SetCallbackTargets(std::vector<NetworkCallbacks*> targets);
    void AddCallbackTarget(NetworkCallbacks* target);
    void RemoveCallbackTarget(NetworkCallbacks* target);

    // Once per frame: delivers what has arrived, writes due streams, sends when due.
    void Service();
    // Sends every queued message now.
    void SendOutgoingCommands();

    // Messages sent and received, for tests and the benchmark.
    std::uint64_t BytesSent() const { return bytesSent; }
    std::uint64_t BytesReceived() const { return bytesReceived; }
    // Remote calls this client has made, whoever they went to.
    std::uint64_t RpcsSent() const { return rpcsSent; }

private:
    struct ViewEntry {
        std::shared_ptr<InstantiateInfo> info;
    };
    // Maps by view id whose entries come from the block pool: views made and gone every few seconds
    // (grenades) cost no heap.
    template <class V>
    using ByViewId = std::unordered_map<std::int32_t, V, std::hash<std::int32_t>, std::equal_to<>,
                                        Engine::PoolAllocator<std::pair<const std::int32_t, V>>>;
    // A record for a new view whose data has `dataSize` entries: a gone view's that no view reads any more,
    // with the room of its texts and lists (one of the same size first), else a new one.
    std::shared_ptr<InstantiateInfo> TakeRecord(std::size_t dataSize);
    void Retire(std::shared_ptr<InstantiateInfo>& record);
    static constexpr std::size_t MaxSpareRecords = 64;
    struct HeldCall {
        std::int32_t viewId = 0;
        std::string method;
        ValueArray arguments;
        std::int32_t sender = 0;
        double timestamp = 0;
    };
    void DeliverHeld();
    // Methods whose calls are kept for sending; the game declares far fewer.
    static constexpr std::size_t MaxKeptCalls = 512;
    struct KeptSend {
        Msg::Rpc call;
        bool open = false;
    };
    // The call kept for a method, for the time of one send: its arguments are written over those of the
    // last call of the method, values of the same types. A handler the send runs may send the same method
    // again; that one gets a call of its own.
    struct KeptCall {
        KeptCall(NetworkClient& client, std::int32_t viewId, std::string_view method);
        ~KeptCall();
        KeptCall(const KeptCall&) = delete;
        KeptCall& operator=(const KeptCall&) = delete;
        KeptSend* kept = nullptr;
        std::unique_ptr<Msg::Rpc> own;
        Msg::Rpc* message = nullptr;
    };
    bool Dispatch(Msg::Rpc& call, RpcTarget target);
    bool Dispatch(Msg::Rpc& call, std::int32_t targetActor);

    std::int64_t Now() const;
    bool Queue(const Message& message);
    bool Queue(const Msg::Rpc& call);
    bool Queue(const Msg::Instantiate& instantiate);
    template <class M>
    bool QueueEncoded(const M& message, std::size_t kind);
    void Handle(Message& message);
    void HandleJoined(Msg::Joined& m);
    void HandleFailed(const Msg::OperationFailed& m);
    void HandlePlayerLeft(const Msg::PlayerLeft& m);
    void HandleProperties(Msg::SetPlayerProperties& m);
    void HandleRoomProperties(const Msg::SetRoomProperties& m);
    // Takes the message's name and data (they are swapped with a spare record's, whose room the next
    // message read in place keeps).
    void HandleInstantiate(Msg::Instantiate& m);
    void HandleDestroy(std::int32_t viewId);
    void DeliverRpc(std::int32_t viewId, const std::string& method, const ValueArray& args,
                    std::int32_t sender, double timestamp);
    void WriteStreams();
    std::int32_t NextViewId();
    std::int32_t InstantiateInternal(const std::string& prefabName, const glm::vec3& position,
                                     const glm::quat& rotation, std::uint8_t group, const ValueArray& data,
                                     bool sceneObject);
    void ClearRoom();
    void Dropped();
    bool Controls(std::int32_t viewId) const;
    void ApplyPlayerProperties(Player& player, const Hashtable& properties);
    template <class F>
    void Raise(F&& call);

    NetworkSettings settings;
    CustomTypes customTypes;
    TimeSource timeSource;
    std::unique_ptr<Transport> transport;
    std::shared_ptr<InProcessNetwork> embedded;
    ClientState state = ClientState::Disconnected;
    std::string gameVersion;
    std::string nickName;
    Room room;
    std::vector<PlayerPtr> players;
    PlayerPtr localPlayer;
    ByViewId<ViewEntry> views;
    std::vector<std::shared_ptr<InstantiateInfo>> spareRecords;
    ByViewId<ViewEndpoint*> endpoints;
    ViewHost* viewHost = nullptr;
    std::vector<std::pair<std::int32_t, std::int32_t>> viewBlocks;
    std::int32_t nextViewId = 0;
    bool viewIdsRequested = false;
    std::vector<NetworkCallbacks*> callbackTargets;
    Bytes outgoing;
    // A received packet's buffer, kept for the next packet sent.
    Bytes spare;
    // What packets are decoded into, kept so a steady stream of calls and streams reuses its room.
    MessageCodec::Scratch scratch;
    // Calls on their way out, by method; each keeps its room from call to call.
    TextMap<KeptSend> sending;
    // The instantiation on its way out, written over from one to the next.
    Msg::Instantiate instantiating;
    // One view's write on its way out; its room is kept from write to write.
    Msg::Stream written;
    // The size the last packet sent reached: the next one starts with that room.
    std::size_t lastPacketSize = 0;
    std::int64_t lastSendMs = 0;
    std::int64_t lastSerializeMs = 0;
    std::int64_t lastPingMs = 0;
    std::int64_t connectedAtMs = 0;
    std::int64_t serverOffsetMs = 0;
    std::int64_t roundTrip = 0;
    std::int32_t lastAck = 0;
    std::uint64_t bytesSent = 0;
    std::uint64_t bytesReceived = 0;
    std::uint64_t rpcsSent = 0;
    std::vector<TransportEvent> events;
    bool holdCalls = false;
    std::vector<HeldCall> held;
    // Views instantiated by others while the hold lasts, in arrival order; made when it ends.
    std::vector<std::int32_t> heldInstantiations;
};

}  // namespace Quornix::Net

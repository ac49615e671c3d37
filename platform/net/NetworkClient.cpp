/*
 * Runs one client's side of a relay connection: it joins and leaves rooms, tracks their players
 * and views, and carries remote calls, view streams and property changes both ways. Requests are
 * encoded into one outgoing buffer, which SendOutgoingCommands hands to the transport; Service
 * polls the transport, decodes what arrived and passes each message to Handle, which updates the
 * state and raises callbacks. The connection state gates the requests: rooms can be asked for once
 * the relay has sent its welcome, and views and calls need a joined room. Service has to be called
 * regularly, since pings, stream writes and timed sends happen there.
 */
#include "platform/net/NetworkClient.h"
#include "platform/net/Overload.h"
#include "platform/net/PeerLog.h"
#include "platform/net/RpcDecl.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <span>

#include "platform/engine/core/Log.h"
#include "platform/net/EnetTransport.h"
#include "platform/net/InProcessNetwork.h"
#include "platform/net/MessageCodec.h"

namespace Quornix::Net {

namespace {
constexpr std::string_view LogPrefix = "[Net] ";
// Milliseconds between pings. Each answer renews the round trip and the server clock offset.
constexpr std::int64_t PingIntervalMs = 250;
// Checked after a message is appended, so a packet may exceed this by part of its last message:
// 65,000 bytes waiting plus a message of 1,000 leave as one packet of 66,000.
constexpr std::size_t FlushAtBytes = 64 * 1024;

void Error(const std::string& text) {
    Engine::Log::Error(std::string(LogPrefix) + text);
}

}  // namespace

NetworkClient::NetworkClient()
    : timeSource([] {
          // A steady clock does not jump when the system time is changed, which the interval
          // checks in Service rely on. Its zero point is arbitrary, so readings become comparable
          // with the relay's only through serverOffsetMs.
          return std::chrono::duration_cast<std::chrono::milliseconds>(
                     std::chrono::steady_clock::now().time_since_epoch())
              .count();
      }) {
    // Records are pushed only while fewer than MaxSpareRecords are kept, so the list does not grow
    // past this room and keeping one costs no allocation.
    spareRecords.reserve(MaxSpareRecords);
}

// Closes the link without queueing a LeaveRoom or raising callbacks; Disconnect is the orderly way
// out.
NetworkClient::~NetworkClient() {
    if (transport) transport->Close();
}

// The source must return milliseconds. Set it before connecting: ConnectUsingSettings passes it to
// custom and in-process links, and stored times such as connectedAtMs are subtracted from later
// readings, so a switch in mid-connection would mix two clocks.
void NetworkClient::SetTimeSource(TimeSource source) {
    timeSource = std::move(source);
}

std::int64_t NetworkClient::Now() const {
    return timeSource();
}

// Calls each target of a copied list, after checking that it is still registered. A target removed
// by an earlier one's callback is therefore skipped, and one added meanwhile first hears the next
// event.
template <class F>
void NetworkClient::Raise(F&& call) {
    // A target may remove itself or others while the callback runs.
    auto targets = callbackTargets;
    for (NetworkCallbacks* target : targets)
        if (std::find(callbackTargets.begin(), callbackTargets.end(), target) != callbackTargets.end())
            call(*target);
}

// Replaces the whole list as given. Unlike AddCallbackTarget it filters nothing, so the list must
// hold no null pointers, which Raise would dereference, and a target listed twice is called twice.
void NetworkClient::SetCallbackTargets(std::vector<NetworkCallbacks*> targets) {
    callbackTargets = std::move(targets);
}
void NetworkClient::AddCallbackTarget(NetworkCallbacks* target) {
    if (target && std::find(callbackTargets.begin(), callbackTargets.end(), target) == callbackTargets.end())
        callbackTargets.push_back(target);
}
void NetworkClient::RemoveCallbackTarget(NetworkCallbacks* target) {
    std::erase(callbackTargets, target);
}

// Chooses the link in a fixed order: the custom factory in the settings, then a relay address,
// then a relay in this process. True means only that the link opened; the state is Connecting
// until the relay's Welcome arrives through Service. On failure the state stays Disconnected, so
// the call can be repeated.
bool NetworkClient::ConnectUsingSettings(const std::string& version) {
    if (state != ClientState::Disconnected) return false;
    if (settings.fullLog)
        Engine::Log::Info(std::string(LogPrefix) + "connecting with game version " + version);
    gameVersion = version;
    if (settings.link) {
        transport = settings.link(timeSource);
    } else if (!settings.serverAddress.empty()) {
        transport = CreateEnetTransport(settings.serverAddress, settings.serverPort);
    } else {
        // No relay address: the relay runs in this process.
        std::shared_ptr<InProcessNetwork> network = settings.inProcess;
        if (!network) {
            // Created once and kept across connections, so a reconnect reaches the same in-process
            // relay. A network given in the settings takes precedence, which lets several clients
            // share one.
            if (!embedded) embedded = std::make_shared<InProcessNetwork>();
            network = embedded;
        }
        transport = network->CreateLink(timeSource);
    }
    if (!transport || !transport->Open()) {
        transport.reset();
        Error("connection to the relay refused");
        return false;
    }
    state = ClientState::Connecting;
    // The base for lastAck, which counts milliseconds from this moment.
    connectedAtMs = Now();
    lastAck = 0;
    return true;
}

// The order matters: LeaveRoom is queued while the client still counts as in a room, then sent
// while the link is open, and only then are the room and the link dropped. The callback comes
// last, so a target sees a fully disconnected client and may connect again from it. OnLeftRoom is
// not raised here.
void NetworkClient::Disconnect() {
    if (state == ClientState::Disconnected) return;
    if (InRoom()) Queue(Msg::LeaveRoom{});
    SendOutgoingCommands();
    ClearRoom();
    if (transport) transport->Close();
    transport.reset();
    state = ClientState::Disconnected;
    Raise([](NetworkCallbacks& t) { t.OnDisconnectedFromServer(); });
}

// The link ended without a call to Disconnect, so nothing can be sent any more. A client that was
// still waiting for its welcome gets OnFailedToConnect first and then OnDisconnectedFromServer;
// one that was past it gets only the latter.
void NetworkClient::Dropped() {
    // Read before the state is overwritten below, as it decides which callbacks are raised.
    const bool wasConnecting = state == ClientState::Connecting;
    ClearRoom();
    transport.reset();
    state = ClientState::Disconnected;
    if (wasConnecting)
        Raise([](NetworkCallbacks& t) {
            t.OnFailedToConnect(static_cast<int>(ErrorCode::NotConnected), "relay unreachable");
        });
    Raise([](NetworkCallbacks& t) { t.OnDisconnectedFromServer(); });
}

// Encodes a message straight onto the end of the outgoing buffer, so messages leave in the order
// they were queued and the caller may change or reuse its message on return. False means that
// there is no transport or that a value could not be encoded. True means queued, not delivered.
template <class M>
bool NetworkClient::QueueEncoded(const M& message, std::size_t kind) {
    if (!transport) return false;
    if (outgoing.empty()) {
        // Sending gives the buffer away and leaves this one without capacity. The buffer of a
        // received packet, kept in `spare` by Service, is taken over before new memory is asked
        // for.
        if (outgoing.capacity() == 0) {
            outgoing.swap(spare);
            outgoing.clear();
        }
        // The last packet's size is the guess for the next one, which spares repeated growth while
        // messages are appended.
        outgoing.reserve(lastPacketSize);
    }
    if (!MessageCodec::Append(outgoing, message, &customTypes)) {
        Error(std::string("cannot encode ") + MessageCodec::KindName(kind) +
              ": a value of an unregistered custom type");
        return false;
    }
    if (outgoing.size() >= FlushAtBytes) SendOutgoingCommands();
    return true;
}

bool NetworkClient::Queue(const Message& message) {
    return QueueEncoded(message, message.index());
}

// Encodes the call from where it lies; the general overload would need it wrapped in a Message
// first, with a copy of its name and arguments.
bool NetworkClient::Queue(const Msg::Rpc& call) {
    return QueueEncoded(call, MessageCodec::KindOf<Msg::Rpc>());
}

bool NetworkClient::Queue(const Msg::Instantiate& instantiate) {
    return QueueEncoded(instantiate, MessageCodec::KindOf<Msg::Instantiate>());
}

// Hands everything queued to the transport as one packet. Flush runs even with nothing queued, and
// lastSendMs is renewed either way, so an explicit call also postpones the next timed send in
// Service.
void NetworkClient::SendOutgoingCommands() {
    if (!transport) return;
    if (!outgoing.empty()) {
        bytesSent += outgoing.size();
        // Capped so that one oversized message does not make every later buffer reserve as much.
        lastPacketSize = std::min<std::size_t>(outgoing.size(), FlushAtBytes);
        Bytes packet;
        packet.swap(outgoing);
        transport->Send(std::move(packet));
    }
    transport->Flush();
    lastSendMs = Now();
}

// Like CreateRoom and JoinRoom, accepted only while connected and outside a room. The state moves
// to Joining at once, so a second request is refused until the relay answers; the outcome arrives
// as OnJoinedRoom or as the failure callback of the operation.
bool NetworkClient::JoinRandomRoom(const Hashtable& expectedProperties, std::uint8_t expectedMaxPlayers,
                                   MatchmakingMode, const TypedLobby& lobby, const std::string& sqlFilter,
                                   const std::vector<std::string>&) {
    if (state != ClientState::ConnectedToMaster) return false;
    state = ClientState::Joining;
    return Queue(Msg::JoinRandomRoom{lobby.name, expectedMaxPlayers, sqlFilter, expectedProperties, {}});
}

bool NetworkClient::CreateRoom(const std::string& roomName, const RoomOptions& options,
                               const TypedLobby& lobby) {
    if (state != ClientState::ConnectedToMaster) return false;
    state = ClientState::Joining;
    RoomOptions sent = options;
    // Both must agree: turning autoCleanUpPlayerObjects off in the settings overrides a room
    // option that asks for the clean-up, but turning it on does not force it. The caller's options
    // stay unchanged, since a copy is sent.
    sent.cleanupCacheOnLeave = sent.cleanupCacheOnLeave && settings.autoCleanUpPlayerObjects;
    return Queue(Msg::CreateRoom{roomName, lobby.name, std::move(sent), {}});
}

bool NetworkClient::JoinRoom(const std::string& roomName) {
    if (state != ClientState::ConnectedToMaster) return false;
    state = ClientState::Joining;
    return Queue(Msg::JoinRoom{roomName, {}});
}

// Leaves at once on this side, without waiting for the relay. The message stays in the outgoing
// buffer until the next send, and a JoinRoom requested from OnLeftRoom is queued behind it, so the
// relay reads them in that order.
bool NetworkClient::LeaveRoom() {
    if (!InRoom()) return false;
    Queue(Msg::LeaveRoom{});
    ClearRoom();
    state = ClientState::ConnectedToMaster;
    Raise([](NetworkCallbacks& t) { t.OnLeftRoom(); });
    return true;
}

// Forgets everything that belongs to the room and tells the view host to destroy its objects. It
// raises no callback and leaves the connection state alone; Disconnect, Dropped and LeaveRoom set
// the state afterwards. Endpoints are kept, as they are removed through UnregisterView.
void NetworkClient::ClearRoom() {
    // Nothing waits for the views of a room this client has left.
    held.clear();
    heldInstantiations.clear();
    holdCalls = false;
    std::vector<std::int32_t> gone;
    for (auto& [viewId, entry] : views) {
        gone.push_back(viewId);
        Retire(entry.info);
    }
    // The host gets the ids in ascending order, whatever order `views` iterates in. `views` is
    // emptied before the host is called, so a lookup from OnNetworkDestroy no longer finds any of
    // these views.
    std::sort(gone.begin(), gone.end());
    views.clear();
    if (viewHost)
        for (std::int32_t viewId : gone) viewHost->OnNetworkDestroy(viewId);
    players.clear();
    localPlayer.reset();
    room = Room{};
    viewBlocks.clear();
    nextViewId = 0;
    viewIdsRequested = false;
}

// Null if no such player is in the room, as happens for the sender of a message who has left
// meanwhile.
PlayerPtr NetworkClient::FindPlayer(std::int32_t actorNumber) const {
    for (const auto& p : players)
        if (p->actorNumber == actorNumber) return p;
    return nullptr;
}

PlayerPtr NetworkClient::MasterClient() const {
    for (const auto& p : players)
        if (p->isMasterClient) return p;
    return nullptr;
}

// Outside a room the name is only stored; the greeting sends it, and HandleJoined announces it if
// the relay's record of this player differs. In a room it travels as a player property under
// NickNameKey.
void NetworkClient::SetNickName(const std::string& name) {
    nickName = name;
    if (!InRoom()) return;
    localPlayer->nickName = name;
    Queue(Msg::SetPlayerProperties{localPlayer->actorNumber, {{std::string(NickNameKey), Value(name)}}, 0});
}

// Splits the nickname from the custom properties. The key is taken out even when its value is not
// a string, in which case the old name stays, so it does not show up among the player's custom
// properties.
void NetworkClient::ApplyPlayerProperties(Player& player, const Hashtable& properties) {
    Hashtable custom = properties;
    auto nick = custom.find(NickNameKey);
    if (nick != custom.end()) {
        if (const std::string* name = nick->second.Get<std::string>()) player.nickName = *name;
        custom.erase(nick);
    }
    ApplyChanges(player.customProperties, custom);
}

// Queues the change first and applies it here only if it could be encoded, so this copy does not
// run ahead of what the relay is sent. The callback is raised at once on this client too. A player
// may always change their own properties; those of others need the master client or a room that
// allows it.
bool NetworkClient::SetPlayerCustomProperties(std::int32_t actorNumber, const Hashtable& properties) {
    if (!InRoom()) return false;
    PlayerPtr player = FindPlayer(actorNumber);
    if (!player) return false;
    // The relay would drop it, so the local copy must not change either.
    if (actorNumber != localPlayer->actorNumber && !IsMasterClient() &&
        !room.options.anyoneSetsPlayerProperties) {
        Error("only the master client sets the properties of another player (actor " +
              std::to_string(actorNumber) + ")");
        return false;
    }
    if (!Queue(Msg::SetPlayerProperties{actorNumber, properties, 0})) return false;
    ApplyPlayerProperties(*player, properties);
    Raise([&](NetworkCallbacks& t) { t.OnPlayerPropertiesChanged(player, properties); });
    return true;
}

bool NetworkClient::SetLocalPlayerCustomProperties(const Hashtable& properties) {
    return localPlayer && SetPlayerCustomProperties(localPlayer->actorNumber, properties);
}

// Anyone in the room may write ordinary properties, but a change holding a key reserved for the
// master client is refused whole when another client makes it. An accepted change is applied and
// announced here immediately, not when the relay answers.
bool NetworkClient::SetRoomCustomProperties(const Hashtable& properties) {
    if (!InRoom()) return false;
    if (!IsMasterClient()) {
        if (auto key = room.options.FirstMasterKey(properties)) {
            Error("only the master client writes the room property \"" + *key + "\"");
            return false;
        }
    }
    if (!Queue(Msg::SetRoomProperties{properties, 0})) return false;
    ApplyChanges(room.options.customRoomProperties, properties);
    Raise([&](NetworkCallbacks& t) { t.OnCustomRoomPropertiesChanged(properties); });
    return true;
}

// Both flags travel in one message, so this sends the current isOpen along with the new
// visibility; SetRoomOpen does the reverse.
bool NetworkClient::SetRoomVisible(bool visible) {
    if (!IsMasterClient()) return false;
    room.options.isVisible = visible;
    return Queue(Msg::SetRoomFlags{room.options.isVisible, room.options.isOpen, 0});
}

bool NetworkClient::SetRoomOpen(bool open) {
    if (!IsMasterClient()) return false;
    room.options.isOpen = open;
    return Queue(Msg::SetRoomFlags{room.options.isVisible, room.options.isOpen, 0});
}

// Keeps a plain pointer without owning it: the endpoint must be unregistered before it is
// destroyed. A second registration for the same id replaces the first.
void NetworkClient::RegisterView(std::int32_t viewId, ViewEndpoint* endpoint) {
    endpoints[viewId] = endpoint;
}

void NetworkClient::UnregisterView(std::int32_t viewId, ViewEndpoint* endpoint) {
    auto it = endpoints.find(viewId);
    // Comparing the endpoint matters when a view was replaced: if B has registered under A's id,
    // A's late unregistering leaves B in place.
    if (it != endpoints.end() && it->second == endpoint) endpoints.erase(it);
}

// Hands out ids from the blocks the relay granted, front block first, and returns 0 when none is
// left. With blocks of 100 ids at 1000 and at 1200, the id after 1099 is 1200: the first block is
// used up and removed, and nextViewId then jumps to the start of the next.
std::int32_t NetworkClient::NextViewId() {
    while (!viewBlocks.empty()) {
        auto& [first, count] = viewBlocks.front();
        if (nextViewId < first) nextViewId = first;
        if (nextViewId < first + count) {
            std::int32_t id = nextViewId++;
            // Ask for the next block early, so the ids never run out between frames.
            if (!viewIdsRequested && viewBlocks.size() == 1 && nextViewId >= first + count / 2) {
                viewIdsRequested = true;
                Queue(Msg::RequestViewIds{});
            }
            return id;
        }
        viewBlocks.erase(viewBlocks.begin());
    }
    return 0;
}

// Creates the object locally and announces it to the room, returning its view id, or 0 if there is
// no room, no free id or a value that cannot be encoded. The local side goes through
// HandleInstantiate, the same path as for objects announced by others.
std::int32_t NetworkClient::InstantiateInternal(const std::string& prefabName, const glm::vec3& position,
                                                const glm::quat& rotation, std::uint8_t group,
                                                const ValueArray& data, bool sceneObject) {
    if (!InRoom()) {
        Error("instantiation of " + prefabName + " outside a room");
        return 0;
    }
    const std::int32_t viewId = NextViewId();
    if (viewId == 0) {
        Error("no view ids left for " + prefabName);
        return 0;
    }
    // Written over the kept message: its name and data hold the room of a gone view's record, swapped in
    // by the last instantiation.
    Msg::Instantiate& m = instantiating;
    m.viewId = viewId;
    m.prefabName.assign(prefabName);
    m.position = position;
    m.rotation = rotation;
    m.group = group;
    m.sceneObject = sceneObject;
    customTypes.CopyInto(m.data, data);
    m.sender = 0;
    if (!Queue(m)) return 0;
    // Encoded with sender 0 above. The local actor is filled in only afterwards, because
    // HandleInstantiate takes the owner and the creator from this field.
    m.sender = localPlayer->actorNumber;
    HandleInstantiate(m);
    // Return the local copy of the id, not m.viewId: the host may have instantiated something else
    // during the call and so rewritten the kept message.
    return viewId;
}

std::int32_t NetworkClient::Instantiate(const std::string& prefabName, const glm::vec3& position,
                                        const glm::quat& rotation, std::uint8_t group,
                                        const ValueArray& data) {
    return InstantiateInternal(prefabName, position, rotation, group, data, false);
}

// Room objects get owner 0, so they have no fixed owner: control of them goes to whichever player
// is master client at the time.
std::int32_t NetworkClient::InstantiateSceneObject(const std::string& prefabName, const glm::vec3& position,
                                                   const glm::quat& rotation, std::uint8_t group,
                                                   const ValueArray& data) {
    if (!IsMasterClient()) {
        Error("only the master client instantiates room objects (" + prefabName + ")");
        return 0;
    }
    return InstantiateInternal(prefabName, position, rotation, group, data, true);
}

// Decides whether this client may write and destroy a view. An owned view belongs to its owner;
// one with owner 0 belongs to the master client. An id without a record counts as a room view if
// it lies below FirstDynamicViewId, and otherwise nobody here controls it.
bool NetworkClient::Controls(std::int32_t viewId) const {
    if (!InRoom()) return false;
    auto it = views.find(viewId);
    if (it == views.end()) return viewId < FirstDynamicViewId && IsMasterClient();
    const std::int32_t owner = it->second.info->ownerActor;
    return owner == 0 ? IsMasterClient() : owner == localPlayer->actorNumber;
}

// Allowed only for a view with an instantiation record that this client controls. Views known
// merely by an id below FirstDynamicViewId have no record and are refused.
bool NetworkClient::Destroy(std::int32_t viewId) {
    if (!views.contains(viewId) || !Controls(viewId)) {
        Error("may not destroy view " + std::to_string(viewId));
        return false;
    }
    Queue(Msg::Destroy{viewId, 0});
    HandleDestroy(viewId);
    return true;
}

// Returns the owning actor, 0 for a view without an owner, which the master client controls, or -1
// for a dynamic id that has no record here.
std::int32_t NetworkClient::OwnerOf(std::int32_t viewId) const {
    auto it = views.find(viewId);
    if (it != views.end()) return it->second.info->ownerActor;
    return viewId < FirstDynamicViewId ? 0 : -1;
}

// Asks of any actor what Controls asks of this client: whether it owns the view or, for an unowned
// view, is the master client. Useful for checking the sender of a call. An unknown view gives
// false, so the -1 from OwnerOf is not mistaken for an unowned view.
bool NetworkClient::ActsFor(std::int32_t actor, std::int32_t viewId) const {
    if (!InRoom() || !IsKnownView(viewId)) return false;
    const std::int32_t owner = OwnerOf(viewId);
    if (owner > 0) return owner == actor;
    const PlayerPtr master = MasterClient();
    return master && master->actorNumber == actor;
}

bool NetworkClient::IsMasterOrActsFor(std::int32_t actor, std::int32_t viewId) const {
    const PlayerPtr master = MasterClient();
    return (master && master->actorNumber == actor) || ActsFor(actor, viewId);
}

bool NetworkClient::IsMine(std::int32_t viewId) const {
    return Controls(viewId);
}

bool NetworkClient::IsKnownView(std::int32_t viewId) const {
    return views.contains(viewId) || (viewId > 0 && viewId < FirstDynamicViewId);
}

// The pointer is borrowed: once the view is destroyed, its record may be reused for another
// object. Whoever needs it longer should hold the result of SharedInstantiation, whose reference
// keeps TakeRecord from reusing the record.
const InstantiateInfo* NetworkClient::FindInstantiation(std::int32_t viewId) const {
    auto it = views.find(viewId);
    return it == views.end() ? nullptr : it->second.info.get();
}

std::shared_ptr<const InstantiateInfo> NetworkClient::SharedInstantiation(std::int32_t viewId) const {
    auto it = views.find(viewId);
    return it == views.end() ? nullptr : it->second.info;
}

// Returns a record for a new object, reused where possible. A free spare with the same number of
// data entries wins at once. If there is none, a new record is allocated while the spares are
// below their limit; at the limit, the last free spare is reused whatever its size, or a new one
// is allocated if all are still in use.
std::shared_ptr<InstantiateInfo> NetworkClient::TakeRecord(std::size_t dataSize) {
    // A spare whose data has as many entries as this object's likely has its kinds too: the message it is
    // swapped with reads the next object of the kind in place. Others are left to their own kind while the
    // spares have room for one more.
    auto spare = spareRecords.end();
    bool sameSize = false;
    for (auto it = spareRecords.begin(); it != spareRecords.end() && !sameSize; ++it) {
        // A count above one means that someone still reads the record, for instance through
        // SharedInstantiation; writing to it would change the data under them.
        if (it->use_count() != 1) continue;
        spare = it;
        sameSize = (*it)->data.size() == dataSize;
    }
    if (spare == spareRecords.end() || (!sameSize && spareRecords.size() < MaxSpareRecords))
        return std::allocate_shared<InstantiateInfo>(Engine::PoolAllocator<InstantiateInfo>());
    // Removal without shifting: the last spare moves into the gap, so the order of the list
    // carries no meaning.
    std::shared_ptr<InstantiateInfo> record = std::move(*spare);
    *spare = std::move(spareRecords.back());
    spareRecords.pop_back();
    return record;
}

// Keeps the record of a gone view for TakeRecord. When the list is full the record stays with the
// caller, which releases it by erasing or overwriting its entry.
void NetworkClient::Retire(std::shared_ptr<InstantiateInfo>& record) {
    if (record && spareRecords.size() < MaxSpareRecords) spareRecords.push_back(std::move(record));
}

// The routing fields are mere placeholders here; Dispatch fills them in for the chosen target.
bool NetworkClient::Rpc(std::int32_t viewId, std::string method, RpcTarget target, ValueArray arguments) {
    if (!InRoom()) return false;
    Msg::Rpc m{viewId, std::move(method), 0, 0, false, std::move(arguments), 0, 0};
    return Dispatch(m, target);
}

bool NetworkClient::Rpc(std::int32_t viewId, std::string method, std::int32_t targetActor,
                        ValueArray arguments) {
    if (!InRoom()) return false;
    Msg::Rpc m{viewId, std::move(method), 0, 0, false, std::move(arguments), 0, 0};
    return Dispatch(m, targetActor);
}

// Lends a message for one call, reusing the one kept for this method so that its name and
// arguments keep their memory. If that message is already open, as when a handler run by a call
// sends the same method again, or if MaxKeptCalls methods are kept already, a message of its own
// is made. The arguments of a kept message still hold the previous call's values, so the caller
// has to write them all.
NetworkClient::KeptCall::KeptCall(NetworkClient& client, std::int32_t viewId, std::string_view method) {
    auto it = client.sending.find(method);
    if (it == client.sending.end() && client.sending.size() < MaxKeptCalls)
        it = client.sending.emplace(std::string(method), KeptSend{}).first;
    if (it != client.sending.end() && !it->second.open) {
        kept = &it->second;
        kept->open = true;
        message = &kept->call;
    } else {
        own = std::make_unique<Msg::Rpc>();
        message = own.get();
    }
    message->viewId = viewId;
    message->method.assign(method);
}

// Prepares for a method before its first call: the decoding scratch and the kept message both get
// arguments of the expected shape. A method already kept is left alone, which also protects a
// message that is open at the moment.
void NetworkClient::ExpectCall(std::string_view method, ValueArray (*shape)()) {
    MessageCodec::Expect(scratch, method, shape);
    if (sending.contains(method) || sending.size() >= MaxKeptCalls) return;
    Msg::Rpc& call = sending.emplace(std::string(method), KeptSend{}).first->second.call;
    call.method.assign(method);
    call.arguments = shape();
}

// Fills the spares so that at least `count` records with this number of data entries are ready, as
// far as MaxSpareRecords allows. With count 5 and two spares of that size already kept, three are
// added.
void NetworkClient::ExpectInstantiations(std::size_t count, ValueArray (*shape)()) {
    const auto shaped = [&](std::string& name, ValueArray& data) {
        name.reserve(ShapeTextRoom);
        data = shape();
    };
    // The message an instantiation is written in swaps its data with its record's: it starts shaped too.
    if (instantiating.data.empty()) shaped(instantiating.prefabName, instantiating.data);
    // Spares of that size already kept count: a weapon set again (a hero back in battle) adds none.
    const std::size_t size = shape().size();
    std::size_t kept = 0;
    for (const auto& spare : spareRecords) kept += spare->data.size() == size ? 1 : 0;
    for (; kept < count && spareRecords.size() < MaxSpareRecords; ++kept) {
        auto record = std::allocate_shared<InstantiateInfo>(Engine::PoolAllocator<InstantiateInfo>());
        shaped(record->prefabName, record->data);
        spareRecords.push_back(std::move(record));
    }
}

NetworkClient::KeptCall::~KeptCall() {
    // Releases the kept message for the next call of this method. A message of its own is simply
    // freed with this object.
    if (kept) kept->open = false;
}

// Sends a call to a group of players, runs it here, or both. Every routing field is written anew,
// because a kept message still holds those of its last use. The caller must be in a room, as
// localPlayer is read unchecked.
bool NetworkClient::Dispatch(Msg::Rpc& m, RpcTarget target) {
    const std::int32_t self = localPlayer->actorNumber;
    const std::int32_t viewId = m.viewId;
    m.target = static_cast<std::uint8_t>(Msg::RpcTargetWire::Others);
    m.targetActor = 0;
    m.sender = 0;
    m.serverTimeMs = 0;
    bool runHere = false;
    switch (target) {
        case RpcTarget::All:
        case RpcTarget::AllBuffered:
            // The wire target stays Others: this client runs the call itself below, and the relay
            // has to reach only the rest.
            runHere = true;
            break;
        case RpcTarget::Others:
        case RpcTarget::OthersBuffered:
            break;
        case RpcTarget::MasterClient:
            if (IsMasterClient()) runHere = true;
            m.target = static_cast<std::uint8_t>(Msg::RpcTargetWire::Master);
            break;
        case RpcTarget::Owner: {
            std::int32_t owner = OwnerOf(viewId);
            // An unowned or unknown view has no owner to address, so the call goes to the master
            // client; the actor is 0 if the room has none.
            if (owner <= 0) {
                PlayerPtr master = MasterClient();
                owner = master ? master->actorNumber : 0;
            }
            if (owner == self) runHere = true;
            m.target = static_cast<std::uint8_t>(Msg::RpcTargetWire::Actor);
            m.targetActor = owner;
            break;
        }
    }
    m.buffered = target == RpcTarget::AllBuffered || target == RpcTarget::OthersBuffered;
    // A call for the master client or the owner that turns out to be this client stays local. For
    // All it is both sent and run here: the message is queued before the local run, so calls made
    // by its handler follow it on the wire. If it cannot be encoded it does not run here either.
    const bool remote = !runHere || target == RpcTarget::All || target == RpcTarget::AllBuffered;
    if (remote && !Queue(m)) return false;
    ++rpcsSent;
    if (runHere) DeliverRpc(viewId, m.method, m.arguments, self, Time());
    return true;
}

// A call to oneself is delivered directly, before this returns, and does not pass through the
// relay. Calls to one actor are not buffered.
bool NetworkClient::Dispatch(Msg::Rpc& m, std::int32_t targetActor) {
    if (targetActor == localPlayer->actorNumber) {
        ++rpcsSent;
        DeliverRpc(m.viewId, m.method, m.arguments, targetActor, Time());
        return true;
    }
    m.target = static_cast<std::uint8_t>(Msg::RpcTargetWire::Actor);
    m.targetActor = targetActor;
    m.buffered = false;
    m.sender = 0;
    m.serverTimeMs = 0;
    if (!Queue(m)) return false;
    ++rpcsSent;
    return true;
}

void NetworkClient::RemoveRpcs(std::int32_t viewId) {
    if (InRoom()) Queue(Msg::RemoveRpcs{viewId});
}

// The relay's clock in seconds, as estimated from the last Welcome or Pong. It can step slightly
// back or forth when a new Pong changes the offset.
double NetworkClient::Time() const {
    return static_cast<double>(Now() + serverOffsetMs) / 1000.0;
}

std::int32_t NetworkClient::ServerTimestamp() const {
    // Keeps the low 32 bits, so the value wraps: 3,000,000,000 ms comes out as -1,294,967,296.
    // Compare two timestamps by their wrapped difference, not by which is larger.
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(Now() + serverOffsetMs));
}

// While holding, objects made by others are recorded but not built, and calls for views without an
// endpoint wait. Ending the hold works in a fixed order: objects are built in order of arrival,
// then the waiting calls are delivered, and calls whose view still has no endpoint are logged and
// dropped. Asking for the current setting again does nothing.
void NetworkClient::HoldCallsForMissingViews(bool hold) {
    if (holdCalls == hold) return;
    holdCalls = hold;
    if (hold) return;
    std::vector<std::int32_t> waiting;
    // Swapped out first, so the loop is not disturbed if the host's callbacks change the list, for
    // example by leaving the room.
    waiting.swap(heldInstantiations);
    for (std::int32_t viewId : waiting) {
        // One destroyed meanwhile has left `views`.
        auto it = views.find(viewId);
        if (it == views.end() || !viewHost) continue;
        // An own reference, so that the record stays valid for the host and the log even if the
        // view is destroyed while it is being built.
        const std::shared_ptr<const InstantiateInfo> record = it->second.info;
        if (!viewHost->OnNetworkInstantiate(*record))
            PeerLog::Write(Engine::LogLevel::Error, "instantiation", record->creatorActor,
                           std::string(LogPrefix) + "could not instantiate " + record->prefabName +
                               " for view " + std::to_string(viewId),
                           Time());
    }
    DeliverHeld();
    for (const auto& call : held)
        PeerLog::Write(Engine::LogLevel::Warning, "missing view", call.sender,
                       std::string(LogPrefix) + "call " + call.method + " for view " +
                           std::to_string(call.viewId) + " dropped: the view did not appear",
                       Time());
    held.clear();
}

// Delivers waiting calls whose view now has an endpoint and puts the others back in their order.
// The list is swapped out first, because a handler may cause new calls to be held. Each call keeps
// its original sender and timestamp.
void NetworkClient::DeliverHeld() {
    if (held.empty()) return;
    std::vector<HeldCall> waiting;
    waiting.swap(held);
    for (auto& call : waiting) {
        if (endpoints.contains(call.viewId))
            DeliverRpc(call.viewId, call.method, call.arguments, call.sender, call.timestamp);
        else
            held.push_back(std::move(call));
    }
}

// One step of the client: deliver held calls, handle what arrived, then queue pings and streams
// and send if due. Callbacks run inside it and may disconnect, so the transport is checked again
// after each stage that can raise them.
void NetworkClient::Service() {
    if (!transport) return;
    // Views made since the last frame get what waited for them before anything newer.
    DeliverHeld();
    events.clear();
    transport->Poll(events);
    for (auto& event : events) {
        // An earlier event's callback may have closed the connection; the remaining events belong
        // to it and are skipped.
        if (!transport) break;
        switch (event.kind) {
            case TransportEvent::Kind::Connected:
                // The greeting is sent straight away, because the timed sends below do not run
                // while the state is Connecting. The relay's Welcome ends that state.
                Queue(Msg::Hello{gameVersion, nickName});
                SendOutgoingCommands();
                break;
            case TransportEvent::Kind::Disconnected:
                Dropped();
                break;
            case TransportEvent::Kind::Received: {
                bytesReceived += event.data.size();
                // Handled as decoded, so a packet's messages are never gathered in a list.
                MessageCodec::DecodeEach(
                    event.data.data(), event.data.size(), &customTypes,
                    {nullptr,
                     [this](Message& message) {
                         // Checked for each message: one packet can hold many, and a callback of
                         // an earlier one may disconnect.
                         if (transport) Handle(message);
                     },
                     [this](std::string error) { Error("dropped from the relay: " + error); }},
                    scratch);
                // The buffer serves again: as the next packet sent, or back to the link.
                if (spare.capacity() == 0)
                    spare = std::move(event.data);
                else if (transport)
                    transport->Recycle(std::move(event.data));
                break;
            }
        }
    }
    if (!transport || state == ClientState::Connecting) return;
    const std::int64_t now = Now();
    if (now - lastPingMs >= PingIntervalMs) {
        lastPingMs = now;
        Queue(Msg::Ping{now});
    }
    // Integer division gives the gap in milliseconds: a rate of 20 means every 50 ms, a rate of 30
    // every 33 ms. A rate of 0 turns the writes off.
    if (InRoom() && settings.serializationRate > 0 &&
        now - lastSerializeMs >= 1000 / settings.serializationRate) {
        lastSerializeMs = now;
        WriteStreams();
    }
    // Comes after the ping and the streams, so what was just queued can leave in the same step.
    // With a sendRate of 0, packets leave only through explicit sends or when FlushAtBytes is
    // reached.
    if (settings.sendRate > 0 && now - lastSendMs >= 1000 / settings.sendRate) SendOutgoingCommands();
}

// Asks every view this client controls for its state and queues what it wrote. The ids are
// gathered first and looked up again before use, because an endpoint may register or unregister
// views while it writes.
void NetworkClient::WriteStreams() {
    // A client controls a handful of views: their ids sit on the stack unless there are many.
    constexpr std::size_t FewViews = 64;
    std::array<std::int32_t, FewViews> few{};
    std::vector<std::int32_t> many;
    std::size_t count = 0;
    for (const auto& [viewId, endpoint] : endpoints) {
        if (!Controls(viewId)) continue;
        if (count < FewViews) {
            few[count] = viewId;
        } else {
            // At the 65th view the 64 ids collected so far move to the vector, which from then on
            // holds them all; `few` is no longer read.
            if (many.empty()) many.assign(few.begin(), few.end());
            many.push_back(viewId);
        }
        ++count;
    }
    const std::span<std::int32_t> ids =
        count <= FewViews ? std::span<std::int32_t>(few.data(), count) : std::span<std::int32_t>(many);
    // Streams go out in ascending view id, whatever order `endpoints` iterates in.
    std::sort(ids.begin(), ids.end());
    MessageInfo info{localPlayer, localPlayer->actorNumber, Time(), 0};
    for (std::int32_t viewId : ids) {
        auto it = endpoints.find(viewId);
        if (it == endpoints.end()) continue;
        // The values of one view's write go out in the next; their room is kept from view to view.
        written.values.clear();
        NetworkStream stream(true);
        stream.Values() = std::move(written.values);
        info.viewId = viewId;
        it->second->OnNetworkSerialize(stream, info);
        written.viewId = viewId;
        written.values = std::move(stream.Values());
        // A view that wrote nothing costs no message.
        if (!written.values.empty()) QueueEncoded(written, MessageCodec::KindOf<Msg::Stream>());
    }
}

// Applies one decoded message. Most room messages are ignored when the client is not in a room,
// since some may still arrive after LeaveRoom has cleared it here.
void NetworkClient::Handle(Message& message) {
    std::visit(Overload{
                   [&](Msg::Welcome& m) {
                       state = ClientState::ConnectedToMaster;
                       // A first estimate that ignores the travel time of the message; each Pong
                       // replaces it with a better one.
                       serverOffsetMs = m.serverTimeMs - Now();
                       Raise([](NetworkCallbacks& t) { t.OnConnectedToMaster(); });
                   },
                   [&](Msg::Joined& m) { HandleJoined(m); },
                   [&](Msg::OperationFailed& m) { HandleFailed(m); },
                   [&](Msg::PlayerJoined& m) {
                       if (!InRoom()) return;
                       auto player = std::make_shared<Player>();
                       player->actorNumber = m.player.actorNumber;
                       player->nickName = m.player.nickName;
                       player->customProperties = m.player.customProperties;
                       players.push_back(player);
                       room.playerCount = static_cast<int>(players.size());
                       Raise([&](NetworkCallbacks& t) { t.OnPlayerConnected(player); });
                   },
                   [&](Msg::PlayerLeft& m) { HandlePlayerLeft(m); },
                   [&](Msg::SetRoomProperties& m) { HandleRoomProperties(m); },
                   [&](Msg::SetPlayerProperties& m) { HandleProperties(m); },
                   [&](Msg::SetRoomFlags& m) {
                       room.options.isVisible = m.isVisible;
                       room.options.isOpen = m.isOpen;
                   },
                   [&](Msg::Instantiate& m) {
                       if (InRoom()) HandleInstantiate(m);
                   },
                   [&](Msg::Destroy& m) {
                       if (InRoom()) HandleDestroy(m.viewId);
                   },
                   [&](Msg::Rpc& m) {
                       if (InRoom())
                           DeliverRpc(m.viewId, m.method, m.arguments, m.sender,
                                      static_cast<double>(m.serverTimeMs) / 1000.0);
                   },
                   [&](Msg::Stream& m) {
                       if (!InRoom()) return;
                       auto it = endpoints.find(m.viewId);
                       if (it == endpoints.end()) return;
                       NetworkStream stream(std::move(m.values));
                       MessageInfo info{FindPlayer(m.sender), m.sender,
                                        static_cast<double>(m.serverTimeMs) / 1000.0, m.viewId};
                       it->second->OnNetworkSerialize(stream, info);
                       // The values' room goes back to the kept message.
                       m.values = std::move(stream.Values());
                   },
                   [&](Msg::ViewIdBlock& m) {
                       // Cleared even outside a room, so the next shortage can ask again.
                       viewIdsRequested = false;
                       if (InRoom()) viewBlocks.emplace_back(m.firstViewId, m.count);
                   },
                   [&](Msg::Pong& m) {
                       const std::int64_t now = Now();
                       roundTrip = std::max<std::int64_t>(0, now - m.clientTimeMs);
                       // Assumes that the answer took half the round trip. A ping sent at 1000 and
                       // answered with server time 5000 arrives at 1080: the round trip is 80, the
                       // offset 5000 + 40 - 1080 = 3960, and the server clock now reads 5040.
                       serverOffsetMs = m.serverTimeMs + roundTrip / 2 - now;
                       lastAck = static_cast<std::int32_t>(now - connectedAtMs);
                   },
                   [&](Msg::Error& m) { Error("relay: " + m.text); },
                   [&](auto& m) {
                       // Catches the kinds without a handler above. Message(m) makes a copy only
                       // to learn the kind's index for its name.
                       Error(std::string("unexpected ") + MessageCodec::KindName(Message(m).index()) +
                             " from the relay");
                   },
               },
               message);
}

void NetworkClient::LogPeerRefusal(std::string_view kind, std::int32_t sender, std::string_view text,
                                   Engine::LogLevel level) {
    PeerLog::Write(level, kind, sender, std::string(text), static_cast<double>(Now()) / 1000.0);
}

// Repeats the relay's rule on arrival: a change with a key reserved for the master client is
// ignored as a whole unless the master client sent it. The refusal is logged under the sender.
void NetworkClient::HandleRoomProperties(const Msg::SetRoomProperties& m) {
    if (!InRoom()) return;
    const PlayerPtr master = MasterClient();
    if (!master || m.sender != master->actorNumber) {
        // The relay refuses these; a change that still carries one is not applied at all.
        if (auto key = room.options.FirstMasterKey(m.properties)) {
            LogPeerRefusal("room property " + *key, m.sender,
                           std::string(LogPrefix) + "ignored the room property \"" + *key + "\" from actor " +
                               std::to_string(m.sender) + ", who is not the master client",
                           Engine::LogLevel::Error);
            return;
        }
    }
    ApplyChanges(room.options.customRoomProperties, m.properties);
    Raise([&](NetworkCallbacks& t) { t.OnCustomRoomPropertiesChanged(m.properties); });
}

// Builds the room from the relay's snapshot. An answer that arrives when no join is pending, for
// instance after a disconnect, is ignored. The state becomes Joined before the nickname is sent
// and the callback raised, as both need to count as being in the room.
void NetworkClient::HandleJoined(Msg::Joined& m) {
    if (state != ClientState::Joining) return;
    room.name = m.roomName;
    room.lobby = m.lobby;
    room.options = m.options;
    players.clear();
    for (auto& record : m.players) {
        auto player = std::make_shared<Player>();
        player->actorNumber = record.actorNumber;
        player->nickName = record.nickName;
        player->customProperties = record.customProperties;
        player->isLocal = record.actorNumber == m.localActor;
        player->isMasterClient = record.actorNumber == m.masterActor;
        if (player->isLocal) localPlayer = player;
        players.push_back(player);
    }
    room.playerCount = static_cast<int>(players.size());
    // Replaces any blocks of an earlier room; NextViewId starts with the first id of this one.
    viewBlocks = {{m.firstViewId, m.viewIdCount}};
    nextViewId = m.firstViewId;
    state = ClientState::Joined;
    if (!nickName.empty() && localPlayer && localPlayer->nickName != nickName) SetNickName(nickName);
    Raise([](NetworkCallbacks& t) { t.OnJoinedRoom(); });
}

void NetworkClient::HandleFailed(const Msg::OperationFailed& m) {
    // The client is free to try another room before the callback runs, so a target may, for
    // example, create a room from within OnRandomJoinFailed.
    if (state == ClientState::Joining) state = ClientState::ConnectedToMaster;
    switch (static_cast<Msg::Operation>(m.operation)) {
        case Msg::Operation::CreateRoom:
            Raise([&](NetworkCallbacks& t) { t.OnCreateRoomFailed(m.code, m.message); });
            break;
        case Msg::Operation::JoinRandomRoom:
            Raise([&](NetworkCallbacks& t) { t.OnRandomJoinFailed(m.code, m.message); });
            break;
        case Msg::Operation::JoinRoom:
            Raise([&](NetworkCallbacks& t) { t.OnJoinRoomFailed(m.code, m.message); });
            break;
        case Msg::Operation::Connect:
            Raise([&](NetworkCallbacks& t) { t.OnFailedToConnect(m.code, m.message); });
            break;
        default:
            Error("operation " + std::to_string(m.operation) + " failed: " + m.message);
    }
}

// Removes the player and takes over the relay's choice of master client. Targets are told of the
// departure first and of the new master second, both after the player list is up to date.
void NetworkClient::HandlePlayerLeft(const Msg::PlayerLeft& m) {
    if (!InRoom()) return;
    PlayerPtr leaver = FindPlayer(m.actorNumber);
    std::erase_if(players, [&](const PlayerPtr& p) { return p->actorNumber == m.actorNumber; });
    room.playerCount = static_cast<int>(players.size());
    // Looked up after the leaver is gone: if the master client left, this is null, and any new
    // master therefore counts as a switch.
    PlayerPtr oldMaster = MasterClient();
    for (auto& p : players) p->isMasterClient = p->actorNumber == m.masterActor;
    PlayerPtr newMaster = MasterClient();
    if (leaver) Raise([&](NetworkCallbacks& t) { t.OnPlayerDisconnected(leaver); });
    if (newMaster && newMaster != oldMaster)
        Raise([&](NetworkCallbacks& t) { t.OnMasterClientSwitched(newMaster); });
}

// A change of nickname alone updates the player without a callback; the nickname key is also left
// out of what the targets get.
void NetworkClient::HandleProperties(Msg::SetPlayerProperties& m) {
    if (!InRoom()) return;
    PlayerPtr player = FindPlayer(m.actorNumber);
    if (!player) return;
    ApplyPlayerProperties(*player, m.properties);
    Hashtable custom = m.properties;
    custom.erase(std::string(NickNameKey));
    if (!custom.empty()) Raise([&](NetworkCallbacks& t) { t.OnPlayerPropertiesChanged(player, custom); });
}

// Records the object and has the host build it, for our own objects as well as for those of
// others. The name and data are swapped with the record's, not copied, so the message is left with
// a used record's contents and its memory.
void NetworkClient::HandleInstantiate(Msg::Instantiate& m) {
    // The message may be written again while the object is made (an instantiation of its own).
    const std::int32_t viewId = m.viewId;
    const std::int32_t sender = m.sender;
    // This reference is held to the end, so the record cannot be reused while the host works with
    // it, even if the host destroys the view meanwhile.
    const std::shared_ptr<InstantiateInfo> record = TakeRecord(m.data.size());
    InstantiateInfo& info = *record;
    info.viewId = m.viewId;
    info.prefabName.swap(m.prefabName);
    info.position = m.position;
    info.rotation = m.rotation;
    info.group = m.group;
    info.sceneObject = m.sceneObject;
    info.ownerActor = m.sceneObject ? 0 : m.sender;
    info.creatorActor = m.sender;
    info.data.swap(m.data);
    auto [entry, fresh] = views.try_emplace(viewId);
    // An id announced again replaces the old record.
    if (!fresh) Retire(entry->second.info);
    entry->second.info = record;
    // Our own objects are made at once: whoever made one expects it to exist on return.
    if (holdCalls && !(localPlayer && sender == localPlayer->actorNumber)) {
        heldInstantiations.push_back(viewId);
        return;
    }
    if (viewHost && !viewHost->OnNetworkInstantiate(info))
        PeerLog::Write(Engine::LogLevel::Error, "instantiation", sender,
                       std::string(LogPrefix) + "could not instantiate " + info.prefabName + " for view " +
                           std::to_string(viewId),
                       Time());
}

// The record goes before the host is called, so the view already counts as gone during
// OnNetworkDestroy. Repeated or unknown ids do nothing.
void NetworkClient::HandleDestroy(std::int32_t viewId) {
    auto it = views.find(viewId);
    if (it == views.end()) return;
    Retire(it->second.info);
    views.erase(it);
    if (viewHost) viewHost->OnNetworkDestroy(viewId);
}

// Hands a call to the endpoint of its view, whether it came from the relay, from this client or
// from the held list. Without an endpoint it waits if calls are being held, up to MaxHeldCalls,
// and is otherwise logged and dropped.
void NetworkClient::DeliverRpc(std::int32_t viewId, const std::string& method, const ValueArray& args,
                               std::int32_t sender, double timestamp) {
    auto it = endpoints.find(viewId);
    if (it == endpoints.end() && holdCalls) {
        if (held.size() < MaxHeldCalls) {
            held.push_back({viewId, method, args, sender, timestamp});
            return;
        }
        PeerLog::Write(Engine::LogLevel::Error, "held calls", sender,
                       std::string(LogPrefix) + "too many calls wait for views; " + method + " for view " +
                           std::to_string(viewId) + " dropped",
                       Time());
        return;
    }
    if (it == endpoints.end()) {
        PeerLog::Write(Engine::LogLevel::Warning, "missing view", sender,
                       std::string(LogPrefix) + "call " + method + " for view " + std::to_string(viewId) +
                           " that does not exist here",
                       Time());
        return;
    }
    // The player is null if the sender is no longer in the room; the actor number is passed on in
    // any case.
    MessageInfo info{FindPlayer(sender), sender, timestamp, viewId};
    it->second->OnNetworkRpc(method, args, info);
}

}  // namespace Quornix::Net

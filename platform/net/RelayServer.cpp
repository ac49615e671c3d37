/*
 * Keeps the state of the rooms and passes messages between the peers in them. OnPacket decodes a
 * packet, lets Accepts judge each message by its kind and the peer's state, and hands the rest to
 * the handlers, which check rights, change the room and queue messages. Queued bytes gather in
 * each peer's outbox, and Flush passes them to the send function once the packet or the disconnect
 * has been dealt with. A peer counts from OnConnect on and must greet before anything else it
 * sends is handled. Rooms hold raw pointers to the peers in them, so a peer has to leave its room
 * before its entry is erased.
 */
#include "platform/net/RelayServer.h"
#include "platform/net/Overload.h"

#include <algorithm>
#include <limits>
#include <utility>

#include "platform/engine/core/Log.h"
#include "platform/net/MessageCodec.h"
#include "platform/net/RoomFilter.h"

namespace Quornix::Net {

namespace {
constexpr std::string_view LogPrefix = "[Net relay] ";
// The room a peer's outbox keeps from packet to packet: a steady room's packets fit many times over.
constexpr std::size_t KeptOutboxBytes = 64 * 1024;
// A new outbox takes room for a battle frame's usual packet, so a peer's packets growing to their size
// do not reallocate it.
constexpr std::size_t FirstOutboxBytes = 2 * 1024;

}  // namespace

RelayServer::RelayServer(SendFunction send, ClockFunction clock)
    : send(std::move(send)), clock(std::move(clock)) {
    spareBodies.reserve(MaxSpareBodies);
    // The relay reads no game's values: it checks their form and passes their bytes on.
    decoded.PassValuesOn(FirstValueListBytes);
}

RelayServer::~RelayServer() = default;

void RelayServer::OnConnect(PeerId id) {
    // The map does not move its entries when it grows, so the Peer pointers kept in Room::members
    // stay good until the entry is erased.
    peers[id] = Peer{};
}

void RelayServer::OnDisconnect(PeerId id) {
    auto it = peers.find(id);
    if (it == peers.end()) return;
    // Must come before the erase: the room's member list still points at this Peer, and the others
    // are told of the departure here.
    Leave(it->second);
    peers.erase(it);
    // Leave has only queued its messages for the remaining players, and no packet of theirs may
    // follow soon to send them.
    Flush();
}

void RelayServer::OnPacket(PeerId id, const std::uint8_t* data, std::size_t size) {
    auto it = peers.find(id);
    // Packets of a peer that was not announced are dropped before they are counted.
    if (it == peers.end()) return;
    ++stats.packetsIn;
    stats.bytesIn += size;
    // The handlers hold one reference each, so making them allocates nothing.
    struct From {
        RelayServer& relay;
        PeerId id;
        Peer& peer;
    } from{*this, id, it->second};
    MessageCodec::DecodeEach(
        data, size, nullptr,
        {[&from](std::size_t kind) { return from.relay.Accepts(from.peer, kind); },
         // A handler may drop the peer's room, never the peer itself.
         [&from](Message& message) { from.relay.Handle(from.id, from.peer, message); },
         [&from](std::string error) {
             // A decoding error counts as one dropped message and shares the line limit of the
             // other refusals.
             ++from.relay.stats.droppedMessages;
             from.relay.LogRefusal(std::string(LogPrefix) + "peer " + std::to_string(from.id) + ": " + error);
         }},
        decoded);
    // One flush for the whole packet, so the answers to several messages in it leave together.
    Flush();
}

// Judges the kind and the peer's state alone: before the greeting only Hello passes, and
// afterwards a second Hello falls to the default and is refused. Rights inside the room, such as
// being the master, are left to the handlers.
bool RelayServer::Accepts(const Peer& peer, std::size_t kind) {
    // Returns false so that a check can end in "or refuse": the count and the log line come only
    // when the check before it has failed.
    auto refuse = [&](std::string what) {
        ++stats.droppedMessages;
        LogRefusal(std::string(LogPrefix) + "actor " + std::to_string(peer.actor) + ": " + what);
        return false;
    };
    // Named only when refused: the accepted ones are the stream of every frame.
    auto name = [kind] { return std::string(MessageCodec::KindName(kind)); };
    if (!peer.greeted)
        return kind == MessageCodec::KindOf<Msg::Hello>() || refuse("message before the greeting: " + name());
    switch (kind) {
        case MessageCodec::KindOf<Msg::CreateRoom>():
        case MessageCodec::KindOf<Msg::JoinRandomRoom>():
        case MessageCodec::KindOf<Msg::JoinRoom>():
        case MessageCodec::KindOf<Msg::LeaveRoom>():
        case MessageCodec::KindOf<Msg::Ping>():
            return true;
        case MessageCodec::KindOf<Msg::RequestViewIds>():
        case MessageCodec::KindOf<Msg::SetRoomProperties>():
        case MessageCodec::KindOf<Msg::SetPlayerProperties>():
        case MessageCodec::KindOf<Msg::SetRoomFlags>():
        case MessageCodec::KindOf<Msg::Instantiate>():
        case MessageCodec::KindOf<Msg::Destroy>():
        case MessageCodec::KindOf<Msg::Rpc>():
        case MessageCodec::KindOf<Msg::RemoveRpcs>():
        case MessageCodec::KindOf<Msg::Stream>():
            return peer.room || refuse(name() + " outside a room");
        default:
            return refuse("a client may not send " + name());
    }
}

// A window opens with the first refusal at least 1000 ms after the last window opened. If 25
// refusals fall into one window, 20 are logged and the other 5 appear as one summary line when a
// later refusal opens the next window.
void RelayServer::LogRefusal(const std::string& line) {
    const std::int64_t now = clock();
    if (now - refusalWindowMs >= 1000) {
        if (refusalsUnlogged > 0)
            Engine::Log::Error(std::string(LogPrefix) + std::to_string(refusalsUnlogged) +
                               " more refusals were not logged");
        refusalWindowMs = now;
        refusalLines = 0;
        refusalsUnlogged = 0;
    }
    if (refusalLines < RefusalLinesPerSecond) {
        ++refusalLines;
        Engine::Log::Error(line);
    } else {
        // This count starts over with each window, while the one in the stats keeps growing.
        ++refusalsUnlogged;
        ++stats.unloggedRefusals;
    }
}

// Lists every room in creation order, whatever its lobby and its open or visible flags.
std::vector<std::string> RelayServer::RoomNames() const {
    std::vector<std::string> names;
    for (const auto& room : rooms) names.push_back(room->name);
    return names;
}

// For messages that get no answer: the sender is not told, the refusal is only counted and logged.
// Room operations report through Fail instead.
void RelayServer::Reject(Peer& peer, std::string_view what) {
    ++stats.droppedMessages;
    LogRefusal(std::string(LogPrefix) + "actor " + std::to_string(peer.actor) + ": " + std::string(what));
}

void RelayServer::Handle(PeerId id, Peer& peer, Message& message) {
    // Accepts() has let through only what this peer may send in its state.
    std::visit(Overload{
                   [&](Msg::Hello& m) {
                       peer.greeted = true;
                       // Copied to the rooms this peer creates and compared with a room's version
                       // in a random join.
                       peer.gameVersion = m.gameVersion;
                       peer.nickName = m.nickName;
                       SendTo(id, Msg::Welcome{clock()});
                   },
                   [&](Msg::CreateRoom& m) { HandleRoom(id, peer, m); },
                   [&](Msg::JoinRandomRoom& m) { HandleRoom(id, peer, m); },
                   [&](Msg::JoinRoom& m) { HandleRoom(id, peer, m); },
                   [&](Msg::LeaveRoom&) { Leave(peer); },
                   [&](Msg::Ping& m) {
                       // The client's own time goes back beside the relay's, so the client can
                       // work out the round trip without remembering its pings.
                       SendTo(id, Msg::Pong{m.clientTimeMs, clock()});
                   },
                   [&](Msg::RequestViewIds& m) { HandleInRoom(id, peer, m); },
                   [&](auto& m) {
                       using T = std::decay_t<decltype(m)>;
                       // The generic overload catches every kind without one of its own; this list
                       // keeps the call to kinds that have a two-argument HandleInRoom, since the
                       // others would not compile.
                       if constexpr (std::is_same_v<T, Msg::SetRoomProperties> ||
                                     std::is_same_v<T, Msg::SetPlayerProperties> ||
                                     std::is_same_v<T, Msg::SetRoomFlags> ||
                                     std::is_same_v<T, Msg::Instantiate> || std::is_same_v<T, Msg::Destroy> ||
                                     std::is_same_v<T, Msg::Rpc> || std::is_same_v<T, Msg::RemoveRpcs> ||
                                     std::is_same_v<T, Msg::Stream>) {
                           // Tested again because these handlers dereference peer.room without
                           // looking.
                           if (peer.room) HandleInRoom(peer, m);
                       }
                   },
               },
               message);
}

// Answers the client with the operation that failed and why; unlike Reject it does not count a
// dropped message.
void RelayServer::Fail(PeerId id, Msg::Operation op, ErrorCode code, std::string text) {
    SendTo(id, Msg::OperationFailed{static_cast<std::uint8_t>(op), static_cast<std::int32_t>(code),
                                    std::move(text)});
}

void RelayServer::HandleRoom(PeerId id, Peer& peer, Msg::CreateRoom& m) {
    if (peer.room) return Fail(id, Msg::Operation::CreateRoom, ErrorCode::AlreadyInRoom, "already in a room");
    // The counter only grows, so the names run room-1, room-2 and so on without repeating. A
    // generated name still goes through the check below, since a client may have chosen the same
    // one.
    if (m.roomName.empty()) m.roomName = "room-" + std::to_string(++generatedNames);
    if (roomsByName.contains(m.roomName))
        return Fail(id, Msg::Operation::CreateRoom, ErrorCode::RoomExists,
                    "a room named " + m.roomName + " exists");
    auto room = std::make_unique<Room>();
    room->name = m.roomName;
    room->lobby = m.lobby;
    room->gameVersion = peer.gameVersion;
    room->options = std::move(m.options);
    // There are no changes to apply; the call is here because ApplyProperties also removes null
    // values, so the room starts without any.
    ApplyProperties(room->options.customRoomProperties, {});
    room->sequence = nextSequence++;
    // The Room stays where it is on the heap when its unique_ptr moves into the list, so this
    // reference and the pointer in roomsByName remain good.
    Room& created = *room;
    roomsByName.emplace(created.name, &created);
    rooms.push_back(std::move(room));
    Join(id, peer, created, m.playerProperties);
}

// Collects the rooms that fit in creation order, then takes the one after the lobby's last match,
// so that joiners are spread over the rooms in turn.
void RelayServer::HandleRoom(PeerId id, Peer& peer, Msg::JoinRandomRoom& m) {
    if (peer.room)
        return Fail(id, Msg::Operation::JoinRandomRoom, ErrorCode::AlreadyInRoom, "already in a room");
    std::string error;
    auto filter = RoomFilter::Parse(m.sqlFilter, &error);
    if (!filter) {
        LogRefusal(std::string(LogPrefix) + "bad room filter \"" + m.sqlFilter + "\": " + error);
        return Fail(id, Msg::Operation::JoinRandomRoom, ErrorCode::BadFilter, error);
    }
    std::vector<Room*> matching;
    for (const auto& room : rooms) {
        const auto& o = room->options;
        if (room->lobby != m.lobby || room->gameVersion != peer.gameVersion || !o.isOpen || !o.isVisible)
            continue;
        // A maximum of 0 means no limit.
        if (o.maxPlayers != 0 && room->order.size() >= o.maxPlayers) continue;
        if (!FitsExpectedMax(o.maxPlayers, m.expectedMaxPlayers)) continue;
        // Each expected property must be present and equal; with none expected, any room passes.
        bool propertiesMatch =
            std::all_of(m.expectedProperties.begin(), m.expectedProperties.end(), [&](auto& kv) {
                auto it = o.customRoomProperties.find(kv.first);
                return it != o.customRoomProperties.end() && it->second == kv.second;
            });
        // The filter sees just the properties the room lists for the lobby, whereas the expected
        // properties above are compared with all its custom ones.
        if (!propertiesMatch || !filter->Matches(LobbyProperties(*room))) continue;
        matching.push_back(room.get());
    }
    if (matching.empty())
        return Fail(id, Msg::Operation::JoinRandomRoom, ErrorCode::NoMatchFound, "No match found");
    // Serial matching: the rooms are offered in turn, in creation order.
    std::uint64_t& cursor = lastMatched[m.lobby];
    // The oldest match stands when no room lies past the cursor, which is how the turn wraps
    // round. With matches 2, 5 and 7 and the cursor at 5, room 7 is chosen; the next search finds
    // nothing above 7 and goes back to 2.
    Room* chosen = matching.front();
    for (Room* room : matching)
        if (room->sequence > cursor) {
            chosen = room;
            break;
        }
    cursor = chosen->sequence;
    Join(id, peer, *chosen, m.playerProperties);
}

void RelayServer::HandleRoom(PeerId id, Peer& peer, Msg::JoinRoom& m) {
    if (peer.room) return Fail(id, Msg::Operation::JoinRoom, ErrorCode::AlreadyInRoom, "already in a room");
    auto named = roomsByName.find(m.roomName);
    if (named == roomsByName.end())
        return Fail(id, Msg::Operation::JoinRoom, ErrorCode::RoomMissing, "no room named " + m.roomName);
    // A join by name does not look at isVisible: a hidden room can be entered by whoever knows its
    // name.
    Room* room = named->second;
    if (!room->options.isOpen)
        return Fail(id, Msg::Operation::JoinRoom, ErrorCode::RoomClosed, "room is closed");
    if (room->options.maxPlayers != 0 && room->order.size() >= room->options.maxPlayers)
        return Fail(id, Msg::Operation::JoinRoom, ErrorCode::RoomFull, "room is full");
    Join(id, peer, *room, m.playerProperties);
}

// Expects a peer without a room and a room with a free place; the callers check both. The room's
// records are filled in first, since the Joined message is built from them.
void RelayServer::Join(PeerId id, Peer& peer, Room& room, const Hashtable& playerProperties) {
    // Numbers start at 1 and are not reused within a room, which leaves 0 free to mean the room
    // itself or nobody.
    const std::int32_t actor = room.nextActor++;
    peer.room = &room;
    peer.actor = actor;
    peer.viewBlocks.clear();
    room.order.push_back(actor);
    // Index i of members and of order must be the same player: Broadcast reads the actor from one
    // and the peer from the other.
    room.members.emplace_back(id, &peer);
    room.actorPeers[actor] = id;
    PlayerRecord record{actor, peer.nickName, {}};
    ApplyProperties(record.customProperties, playerProperties);
    room.players[actor] = record;
    // 0 is found only in a room just created, so its first player becomes the master.
    if (room.master == 0) room.master = actor;

    Msg::Joined joined;
    joined.roomName = room.name;
    joined.lobby = room.lobby;
    joined.options = room.options;
    // The newcomer is already in the order, so the list includes its own record.
    for (std::int32_t a : room.order) joined.players.push_back(room.players[a]);
    joined.localActor = actor;
    joined.masterActor = room.master;
    // A refused grant does not fail the join; the message then goes out with its default view id
    // fields.
    if (auto first = GrantViewIds(peer, room)) {
        joined.firstViewId = *first;
        joined.viewIdCount = ViewIdBlockSize;
    }
    joined.serverTimeMs = clock();
    // Has to be queued before the buffered events: a peer's messages leave in the order they were
    // appended, and the joiner needs its actor number and the player list before objects and calls
    // arrive.
    SendTo(id, joined);
    // A late joiner receives the buffered instantiations and calls in their original order.
    for (const auto& event : room.buffer) SendEncoded(id, event.message);
    Broadcast(room, Msg::PlayerJoined{record}, actor);
}

// Takes the peer out of its room and tells those who stay; without a room it does nothing. The
// last player to leave takes the room along.
void RelayServer::Leave(Peer& peer) {
    Room* room = peer.room;
    if (!room) return;
    const std::int32_t actor = peer.actor;
    peer.room = nullptr;
    peer.actor = 0;
    if (auto at = std::find(room->order.begin(), room->order.end(), actor); at != room->order.end()) {
        // Removed first, while the iterator into order still gives the shared index.
        room->members.erase(room->members.begin() + (at - room->order.begin()));
        room->order.erase(at);
    }
    room->actorPeers.erase(actor);
    room->players.erase(actor);
    if (room->order.empty()) {
        // The blocks vanish with the room, so there is nothing to give back.
        peer.viewBlocks.clear();
        // Must precede the erase below, which destroys the room and with it the name used as the
        // key here.
        roomsByName.erase(room->name);
        rooms.erase(std::remove_if(rooms.begin(), rooms.end(), [&](auto& r) { return r.get() == room; }),
                    rooms.end());
        return;
    }
    if (room->options.cleanupCacheOnLeave) {
        std::vector<std::int32_t> gone;
        // Room objects have owner 0 and are not collected, so they outlive the player who made
        // them.
        for (const auto& [viewId, view] : room->views)
            if (view.owner == actor) gone.push_back(viewId);
        // The map has no fixed order. Sorting gives the Destroy messages a steady one, and the
        // binary search below depends on it.
        std::sort(gone.begin(), gone.end());
        for (std::int32_t viewId : gone) {
            ForgetView(*room, viewId);
            // No actor has the number 0, so this reaches everyone still in the room.
            Broadcast(*room, Msg::Destroy{viewId, actor}, 0);
        }
        // Drops the player's own events, even calls on views of others, and everyone's calls on
        // the views that went. A room object's instantiation has sender 0 and stays for later
        // joiners.
        EraseBuffered(*room, [&](const BufferedEvent& e) {
            return e.sender == actor || std::binary_search(gone.begin(), gone.end(), e.viewId);
        });
    }
    // Comes after the cleanup, because a block is held back while one of its views is in play.
    ReleaseViewBlocks(peer, *room);
    // The longest present player takes over, before PlayerLeft is built, so that one message
    // carries both the departure and the new master.
    if (room->master == actor) room->master = room->order.front();
    Broadcast(*room, Msg::PlayerLeft{actor, room->master}, 0);
}

bool RelayServer::MayWriteRoomProperties(const Peer& peer, const Hashtable& changes) {
    const Room& room = *peer.room;
    if (peer.actor == room.master) return true;
    const auto key = room.options.FirstMasterKey(changes);
    if (!key) return true;
    ++stats.droppedMessages;
    // Throttled by property and actor, apart from the LogRefusal window. The clock's milliseconds
    // are turned into seconds: 2500 becomes 2.5.
    ownershipLog.Write(Engine::LogLevel::Error, "room property " + *key, peer.actor,
                       std::string(LogPrefix) + "actor " + std::to_string(peer.actor) +
                           ": only the master client writes the room property \"" + *key + "\"",
                       static_cast<double>(clock()) / 1000.0);
    return false;
}

void RelayServer::HandleInRoom(Peer& peer, Msg::SetRoomProperties& m) {
    if (!MayWriteRoomProperties(peer, m.properties)) return;
    // The stored set loses its null values, while the message still carries them to the other
    // players, who can then remove the same keys.
    ApplyProperties(peer.room->options.customRoomProperties, m.properties);
    m.sender = peer.actor;
    Broadcast(*peer.room, m, peer.actor);
}

void RelayServer::HandleInRoom(Peer& peer, Msg::SetPlayerProperties& m) {
    Room& room = *peer.room;
    auto target = room.players.find(m.actorNumber);
    if (target == room.players.end()) return;  // the player has left: nothing to change
    // A player may change its own properties, the master those of anyone; others need the room's
    // option for it.
    if (m.actorNumber != peer.actor && peer.actor != room.master && !room.options.anyoneSetsPlayerProperties)
        return Reject(peer, "may not set the properties of actor " + std::to_string(m.actorNumber));
    auto nick = m.properties.find(NickNameKey);
    if (nick != m.properties.end()) {
        // The nickname travels as a property but is stored in its own field. A value that is not a
        // string leaves the stored name as it was.
        if (const std::string* name = nick->second.Get<std::string>()) target->second.nickName = *name;
    }
    // Works on a copy, since the message passed on must keep the nickname.
    Hashtable custom = m.properties;
    custom.erase(std::string(NickNameKey));
    ApplyProperties(target->second.customProperties, custom);
    m.sender = peer.actor;
    Broadcast(room, m, peer.actor);
}

void RelayServer::HandleInRoom(Peer& peer, Msg::SetRoomFlags& m) {
    Room& room = *peer.room;
    if (peer.actor != room.master)
        return Reject(peer, "only the master client opens, closes or hides the room");
    room.options.isVisible = m.isVisible;
    room.options.isOpen = m.isOpen;
    m.sender = peer.actor;
    Broadcast(room, m, peer.actor);
}

void RelayServer::HandleInRoom(Peer& peer, Msg::Instantiate& m) {
    Room& room = *peer.room;
    // The id must lie in a block granted to this peer and must not belong to a live view.
    if (!Granted(peer, m.viewId) || room.views.contains(m.viewId))
        return Reject(peer, "instantiation with view id " + std::to_string(m.viewId) + " not granted to it");
    if (m.sceneObject && peer.actor != room.master)
        return Reject(peer, "only the master client instantiates room objects");
    if (!MayMakeObject(peer, room, m.sceneObject)) return;
    // The room owns scene objects, so whoever is master controls them, even after their creator
    // has gone.
    const std::int32_t owner = m.sceneObject ? 0 : peer.actor;
    // Set before the body is encoded: joiners get the buffered bytes as they are, sender included.
    m.sender = peer.actor;
    // Nothing has been recorded up to here, so an object over a bound is neither counted nor shown
    // to anyone. Its bytes are charged to the real actor even when the owner is 0.
    if (!Buffer(peer, room, {m.viewId, owner, EncodeBody(m), peer.actor, false})) return;
    room.views[m.viewId] = ViewState{owner, m.sceneObject};
    ++room.objects[owner];
    Broadcast(room, m, peer.actor);
}

bool RelayServer::Controls(const Room& room, std::int32_t actor, std::int32_t viewId) const {
    auto it = room.views.find(viewId);
    // A view with no record is the master's if its id is below the dynamic range; an unrecorded
    // dynamic id is controlled by nobody.
    if (it == room.views.end()) return viewId < FirstDynamicViewId && actor == room.master;
    return it->second.owner == actor || (it->second.owner == 0 && actor == room.master);
}

void RelayServer::HandleInRoom(Peer& peer, Msg::Destroy& m) {
    Room& room = *peer.room;
    if (!Controls(room, peer.actor, m.viewId))
        return Reject(peer, "may not destroy view " + std::to_string(m.viewId));
    ForgetView(room, m.viewId);
    // Removes the instantiation and the calls together, so a later joiner never hears of the
    // object and the Destroy itself need not be buffered.
    EraseBuffered(room, [&](const BufferedEvent& e) { return e.viewId == m.viewId; });
    m.sender = peer.actor;
    Broadcast(room, m, peer.actor);
}

void RelayServer::HandleInRoom(Peer& peer, Msg::Rpc& m) {
    Room& room = *peer.room;
    // Sender and time are overwritten by the relay, whatever the client put there. A buffered call
    // keeps the time at which it was made, not the time of its replay.
    m.sender = peer.actor;
    m.serverTimeMs = clock();
    switch (static_cast<Msg::RpcTargetWire>(m.target)) {
        case Msg::RpcTargetWire::Others:
            // If the call cannot be buffered it is not forwarded either; otherwise present players
            // would have seen a call that later joiners miss.
            if (m.buffered && !Buffer(peer, room, {m.viewId, peer.actor, EncodeBody(m), peer.actor, true}))
                return;
            Broadcast(room, m, peer.actor);
            return;
        case Msg::RpcTargetWire::Master:
            // A call is not sent back to its caller, here or below. The buffered flag has no
            // effect for a single receiver.
            if (room.master != peer.actor) SendTo(room.actorPeers[room.master], m);
            return;
        case Msg::RpcTargetWire::Actor: {
            auto it = room.actorPeers.find(m.targetActor);
            if (it != room.actorPeers.end() && m.targetActor != peer.actor) SendTo(it->second, m);
            return;
        }
    }
    // Each known target has returned by now, so only a value outside those cases gets here.
    Reject(peer, "call " + m.method + " with an unknown target");
}

// Nothing is sent to the players: this changes just what later joiners will receive.
void RelayServer::HandleInRoom(Peer& peer, Msg::RemoveRpcs& m) {
    Room& room = *peer.room;
    if (!Controls(room, peer.actor, m.viewId))
        return Reject(peer, "may not remove the buffered calls of view " + std::to_string(m.viewId));
    // The instantiation of the view stays; only its calls go.
    EraseBuffered(room, [&](const BufferedEvent& e) { return e.viewId == m.viewId && e.call; });
}

void RelayServer::HandleInRoom(Peer& peer, Msg::Stream& m) {
    Room& room = *peer.room;
    if (!Controls(room, peer.actor, m.viewId))
        return Reject(peer, "may not write the stream of view " + std::to_string(m.viewId));
    m.sender = peer.actor;
    m.serverTimeMs = clock();
    // Streams are not buffered, so a joiner sees a view's state with the next stream written after
    // its arrival.
    Broadcast(room, m, peer.actor);
}

void RelayServer::HandleInRoom(PeerId id, Peer& peer, Msg::RequestViewIds&) {
    // Handle calls this overload without testing the room first, unlike the others.
    if (!peer.room) return Reject(peer, "view ids asked outside a room");
    auto first = GrantViewIds(peer, *peer.room);
    if (!first) return Reject(peer, "no more view ids for it in this room");
    SendTo(id, Msg::ViewIdBlock{*first, ViewIdBlockSize});
}

std::optional<std::int32_t> RelayServer::GrantViewIds(Peer& peer, Room& room) {
    if (peer.viewBlocks.size() >= MaxViewIdBlocksPerPlayer) return std::nullopt;
    std::int64_t block = 0;
    if (!room.freeBlocks.empty()) {
        // The set is sorted, so the lowest returned block is used again before the id range grows.
        block = *room.freeBlocks.begin();
        room.freeBlocks.erase(room.freeBlocks.begin());
    } else {
        // Tests the last id of the block, not the first, so every id handed out fits in 32 bits;
        // the sum is done in 64 bits and cannot wrap.
        if (room.nextViewId + ViewIdBlockSize - 1 > std::numeric_limits<std::int32_t>::max())
            return std::nullopt;
        // The first grant gives block 0, the next new one block 1, as nextViewId advances by a
        // whole block each time.
        block = (room.nextViewId - FirstDynamicViewId) / ViewIdBlockSize;
        room.nextViewId += ViewIdBlockSize;
    }
    // Recorded twice: blockOwners answers Granted, while viewBlocks measures the player's share
    // and remembers what to release.
    room.blockOwners[block] = peer.actor;
    peer.viewBlocks.push_back(block);
    return static_cast<std::int32_t>(FirstDynamicViewId + block * ViewIdBlockSize);
}

bool RelayServer::Granted(const Peer& peer, std::int32_t viewId) const {
    // Needed before the division, which rounds toward zero: an id just below the dynamic range
    // would otherwise fall into block 0.
    if (viewId < FirstDynamicViewId) return false;
    auto it = peer.room->blockOwners.find((std::int64_t{viewId} - FirstDynamicViewId) / ViewIdBlockSize);
    return it != peer.room->blockOwners.end() && it->second == peer.actor;
}

bool RelayServer::FitsExpectedMax(std::uint8_t roomMax, std::uint8_t expectedMax) {
    if (expectedMax == 0) return true;
    // A room without a limit is bigger than any expected maximum.
    return roomMax != 0 && roomMax <= expectedMax;
}

Hashtable RelayServer::LobbyProperties(const Room& room) {
    Hashtable visible;
    for (const auto& key : room.options.customRoomPropertiesForLobby) {
        auto it = room.options.customRoomProperties.find(key);
        // A listed key without a value in the room is left out.
        if (it != room.options.customRoomProperties.end()) visible.insert(*it);
    }
    return visible;
}

void RelayServer::ApplyProperties(Hashtable& target, const Hashtable& changes) {
    ApplyChanges(target, changes);
    // Setting a property to null is how it is deleted, so the stored table holds no nulls.
    std::erase_if(target, [](const auto& kv) { return kv.second.IsNull(); });
}

template <class M>
Bytes RelayServer::EncodeBody(const M& message) {
    // A view into scratch, which the next encoding overwrites; that is why the bytes are copied
    // out below.
    const auto body = EncodeScratch(message);
    Bytes out;
    if (!spareBodies.empty()) {
        // The spare body brings its old capacity, and the assign below reuses it when the new
        // bytes fit.
        out = std::move(spareBodies.back());
        spareBodies.pop_back();
    }
    out.assign(body.begin(), body.end());
    return out;
}

template <class M>
std::span<const std::uint8_t> RelayServer::EncodeScratch(const M& message) {
    scratch.clear();
    // A message that fails to encode gives an empty span, which SendEncoded ignores.
    if (!MessageCodec::Append(scratch, message, nullptr) || scratch.empty()) return {};
    // The leading byte is cut off because SendEncoded writes one itself when it starts a packet,
    // and several messages share that packet.
    return std::span<const std::uint8_t>(scratch).subspan(1);
}

void RelayServer::SendEncoded(PeerId id, std::span<const std::uint8_t> encoded) {
    auto it = peers.find(id);
    if (it != peers.end()) SendEncoded(id, it->second, encoded);
}

void RelayServer::SendEncoded(PeerId id, Peer& peer, std::span<const std::uint8_t> encoded) {
    if (encoded.empty()) return;
    Bytes& outbox = peer.outbox;
    // A joiner's state can outgrow one packet: it goes on in the next, split between messages.
    if (outbox.size() > 1 && outbox.size() + encoded.size() > MessageCodec::MaxPacketSize) {
        peer.sealed.push_back(std::move(outbox));
        // A moved-from buffer has no promised content, and the test for a new packet below needs
        // it empty.
        outbox = Bytes{};
    }
    // An empty outbox means the peer is not waiting for a flush. After a packet was sealed the
    // peer is listed a second time; Flush then normally finds nothing left at the second entry.
    if (outbox.empty()) {
        outbox.reserve(std::max(peer.lastPacketSize, FirstOutboxBytes));
        outbox.push_back(MessageCodec::ProtocolVersion);
        dirty.push_back(id);
    }
    outbox.insert(outbox.end(), encoded.begin(), encoded.end());
}

template <class M>
void RelayServer::SendTo(PeerId id, const M& message) {
    SendEncoded(id, EncodeScratch(message));
}

template <class M>
void RelayServer::Broadcast(Room& room, const M& message, std::int32_t except) {
    // Encoded once, and the same bytes are appended to each outbox; nothing in the loop may use
    // scratch until it ends.
    const auto encoded = EncodeScratch(message);
    for (std::size_t i = 0; i < room.order.size(); ++i)
        if (room.order[i] != except) SendEncoded(room.members[i].first, *room.members[i].second, encoded);
}

void RelayServer::Flush() {
    // Swapped with a kept list, so neither allocates in a steady room; a flush from inside a send takes
    // an empty one.
    std::vector<PeerId> ready = std::move(flushing);
    ready.clear();
    // From here dirty is empty, so peers queued during a send gather there and do not disturb the
    // list being walked.
    ready.swap(dirty);
    for (PeerId id : ready) {
        auto it = peers.find(id);
        if (it == peers.end()) continue;
        // The sealed packets hold the earlier messages and must leave before the outbox.
        for (Bytes& full : std::exchange(it->second.sealed, {})) {
            ++stats.packetsOut;
            stats.bytesOut += full.size();
            send(id, std::move(full));
        }
        if (it->second.outbox.empty()) continue;
        Bytes packet;
        // The outbox is emptied before the send, so a message queued meanwhile starts a new
        // packet.
        packet.swap(it->second.outbox);
        // Sets how much room SendEncoded reserves for the next packet. Like the byte count, it is
        // read before the send, which may take the buffer away.
        it->second.lastPacketSize = packet.size();
        ++stats.packetsOut;
        stats.bytesOut += packet.size();
        send(id, std::move(packet));
        // A transport that copies the bytes out (ENet) leaves the buffer here: the next packet reuses it,
        // unless a joiner's burst made it large. The peer may be gone after the send; it is found again.
        if (packet.capacity() == 0 || packet.capacity() > KeptOutboxBytes) continue;
        // An outbox that was filled during the send is left alone, or its messages would be lost.
        if (auto again = peers.find(id); again != peers.end() && again->second.outbox.empty()) {
            // Clearing keeps the capacity, and the buffer has to go back empty to count as an
            // unstarted packet.
            packet.clear();
            again->second.outbox.swap(packet);
        }
    }
    ready.clear();
    flushing = std::move(ready);
}

}  // namespace Quornix::Net

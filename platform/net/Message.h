#pragma once
#include <cstdint>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "platform/net/Value.h"

namespace Quornix::Net {

// Every message of the protocol, declared once. Each lists its fields in wire order through Fields(),
// which both the writer and the reader walk. A `sender` field is filled by the relay, never trusted
// from a client.

struct RoomOptions {
    bool isVisible = true;
    bool isOpen = true;
    std::uint8_t maxPlayers = 0;  // 0: no limit
    Hashtable customRoomProperties;
    StringArray customRoomPropertiesForLobby;
    // A leaver's objects and buffered calls are removed from the room.
    bool cleanupCacheOnLeave = true;
    // Any player may set any player's properties (otherwise only its own, and the master everyone's).
    bool anyoneSetsPlayerProperties = false;
    // Room keys only the master client writes; an entry ending in '*' covers every key that starts with
    // the rest. The relay refuses such a write from anyone else and clients ignore one that got through.
    StringArray masterKeys;
    template <class A>
    void Fields(A& a) {
        a(isVisible, isOpen, maxPlayers, customRoomProperties, customRoomPropertiesForLobby,
          cleanupCacheOnLeave, anyoneSetsPlayerProperties, masterKeys);
    }
    bool MasterWrites(std::string_view key) const {
        for (const std::string& owned : masterKeys) {
            if (!owned.empty() && owned.back() == '*') {
                if (key.starts_with(std::string_view(owned).substr(0, owned.size() - 1))) return true;
            } else if (key == owned) {
                return true;
            }
        }
        return false;
    }
    // The first key of `changes` that only the master writes, or none.
    std::optional<std::string> FirstMasterKey(const Hashtable& changes) const {
        for (const auto& entry : changes)
            if (MasterWrites(entry.first)) return entry.first;
        return std::nullopt;
    }
};

struct PlayerRecord {
    std::int32_t actorNumber = 0;
    std::string nickName;
    Hashtable customProperties;
    template <class A>
    void Fields(A& a) {
        a(actorNumber, nickName, customProperties);
    }
};

namespace Msg {

// A relay passes the value lists of calls, instantiations and streams on unread. It keeps each as its
// wire bytes (`valuesAsRead`, checked for form when read) and writes them back in the list's place; the
// list itself stays empty there. Clients read and write the list, and leave the bytes empty.

struct Hello {
    std::string gameVersion;
    std::string nickName;
    template <class A>
    void Fields(A& a) {
        a(gameVersion, nickName);
    }
};
struct Welcome {
    std::int64_t serverTimeMs = 0;
    template <class A>
    void Fields(A& a) {
        a(serverTimeMs);
    }
};
struct CreateRoom {
    std::string roomName;
    std::string lobby;
    RoomOptions options;
    Hashtable playerProperties;
    template <class A>
    void Fields(A& a) {
        a(roomName, lobby, options, playerProperties);
    }
};
struct JoinRandomRoom {
    std::string lobby;
    std::uint8_t expectedMaxPlayers = 0;  // 0: any
    std::string sqlFilter;
    Hashtable expectedProperties;
    Hashtable playerProperties;
    template <class A>
    void Fields(A& a) {
        a(lobby, expectedMaxPlayers, sqlFilter, expectedProperties, playerProperties);
    }
};
struct JoinRoom {
    std::string roomName;
    Hashtable playerProperties;
    template <class A>
    void Fields(A& a) {
        a(roomName, playerProperties);
    }
};
struct LeaveRoom {
    template <class A>
    void Fields(A&) {}
};
enum class Operation : std::uint8_t { CreateRoom = 1, JoinRandomRoom = 2, JoinRoom = 3, Connect = 4 };
struct OperationFailed {
    std::uint8_t operation = 0;
    std::int32_t code = 0;
    std::string message;
    template <class A>
    void Fields(A& a) {
        a(operation, code, message);
    }
};
struct Joined {
    std::string roomName;
    std::string lobby;
    RoomOptions options;
    std::vector<PlayerRecord> players;  // in join order
    std::int32_t localActor = 0;
    std::int32_t masterActor = 0;
    std::int32_t firstViewId = 0;
    std::int32_t viewIdCount = 0;
    std::int64_t serverTimeMs = 0;
    template <class A>
    void Fields(A& a) {
        a(roomName, lobby, options, players, localActor, masterActor, firstViewId, viewIdCount, serverTimeMs);
    }
};
struct PlayerJoined {
    PlayerRecord player;
    template <class A>
    void Fields(A& a) {
        a(player);
    }
};
struct PlayerLeft {
    std::int32_t actorNumber = 0;
    std::int32_t masterActor = 0;
    template <class A>
    void Fields(A& a) {
        a(actorNumber, masterActor);
    }
};
struct SetRoomProperties {
    Hashtable properties;
    std::int32_t sender = 0;
    template <class A>
    void Fields(A& a) {
        a(properties, sender);
    }
};
struct SetPlayerProperties {
    std::int32_t actorNumber = 0;
    Hashtable properties;
    std::int32_t sender = 0;
    template <class A>
    void Fields(A& a) {
        a(actorNumber, properties, sender);
    }
};
struct SetRoomFlags {
    bool isVisible = true;
    bool isOpen = true;
    std::int32_t sender = 0;
    template <class A>
    void Fields(A& a) {
        a(isVisible, isOpen, sender);
    }
};
struct Instantiate {
    std::int32_t viewId = 0;
    std::string prefabName;
    glm::vec3 position{0};
    glm::quat rotation{1, 0, 0, 0};
    std::uint8_t group = 0;
    bool sceneObject = false;  // owned by the room, controlled by the master
    ValueArray data;
    std::int32_t sender = 0;
    std::vector<std::uint8_t> valuesAsRead{};  // on a relay: the list's wire form
    template <class A>
    void Fields(A& a) {
        a(viewId, prefabName, position, rotation, group, sceneObject, data, sender);
    }
};
struct Destroy {
    std::int32_t viewId = 0;
    std::int32_t sender = 0;
    template <class A>
    void Fields(A& a) {
        a(viewId, sender);
    }
};
enum class RpcTargetWire : std::uint8_t { Others = 0, Master = 1, Actor = 2 };
struct Rpc {
    std::int32_t viewId = 0;
    std::string method;
    std::uint8_t target = 0;  // RpcTargetWire
    std::int32_t targetActor = 0;
    bool buffered = false;
    ValueArray arguments;
    std::int32_t sender = 0;
    std::int64_t serverTimeMs = 0;             // stamped by the relay
    std::vector<std::uint8_t> valuesAsRead{};  // on a relay: the list's wire form
    template <class A>
    void Fields(A& a) {
        a(viewId, method, target, targetActor, buffered, arguments, sender, serverTimeMs);
    }
};
struct RemoveRpcs {
    std::int32_t viewId = 0;
    template <class A>
    void Fields(A& a) {
        a(viewId);
    }
};
struct Stream {
    std::int32_t viewId = 0;
    ValueArray values;
    std::int32_t sender = 0;
    std::int64_t serverTimeMs = 0;
    std::vector<std::uint8_t> valuesAsRead{};  // on a relay: the list's wire form
    template <class A>
    void Fields(A& a) {
        a(viewId, values, sender, serverTimeMs);
    }
};
struct RequestViewIds {
    template <class A>
    void Fields(A&) {}
};
struct ViewIdBlock {
    std::int32_t firstViewId = 0;
    std::int32_t count = 0;
    template <class A>
    void Fields(A& a) {
        a(firstViewId, count);
    }
};
struct Ping {
    std::int64_t clientTimeMs = 0;
    template <class A>
    void Fields(A& a) {
        a(clientTimeMs);
    }
};
struct Pong {
    std::int64_t clientTimeMs = 0;
    std::int64_t serverTimeMs = 0;
    template <class A>
    void Fields(A& a) {
        a(clientTimeMs, serverTimeMs);
    }
};
struct Error {
    std::string text;
    template <class A>
    void Fields(A& a) {
        a(text);
    }
};

}  // namespace Msg

// The index of an alternative is its kind byte on the wire; append new messages at the end.
using Message =
    std::variant<Msg::Hello, Msg::Welcome, Msg::CreateRoom, Msg::JoinRandomRoom, Msg::JoinRoom,
                 Msg::LeaveRoom, Msg::OperationFailed, Msg::Joined, Msg::PlayerJoined, Msg::PlayerLeft,
                 Msg::SetRoomProperties, Msg::SetPlayerProperties, Msg::SetRoomFlags, Msg::Instantiate,
                 Msg::Destroy, Msg::Rpc, Msg::RemoveRpcs, Msg::Stream, Msg::RequestViewIds, Msg::ViewIdBlock,
                 Msg::Ping, Msg::Pong, Msg::Error>;

}  // namespace Quornix::Net

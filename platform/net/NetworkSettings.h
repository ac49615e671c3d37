#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace Quornix::Net {

class InProcessNetwork;
class Transport;

constexpr std::uint16_t DefaultRelayPort = 5056;

// How a client reaches the relay and how often it talks to it.
struct NetworkSettings {
    int sendRate = 25;           // outgoing flushes per second
    int serializationRate = 15;  // state-stream writes per second
    double backgroundTimeout = 10;
    bool autoJoinLobby = false;
    // A leaver's networked objects are removed from the rooms this client creates.
    bool autoCleanUpPlayerObjects = true;
    bool fullLog = false;
    // A relay over ENet; empty: a relay in this process (`inProcess`, or one the client starts itself).
    std::string serverAddress;
    std::uint16_t serverPort = DefaultRelayPort;
    std::shared_ptr<InProcessNetwork> inProcess;
    // A link of the caller's own making, given the client's clock; it takes the place of both above.
    std::function<std::unique_ptr<Transport>(std::function<std::int64_t()> clock)> link;
};

enum class LobbyType { Default, SqlLobby };

struct TypedLobby {
    std::string name;
    LobbyType type = LobbyType::SqlLobby;
};

// The relay offers matching rooms in turn (serial matching) whatever mode is asked for.
enum class MatchmakingMode { FillRoom, SerialMatching, RandomMatching };

// Who runs a remote call. All runs on the sender at once, before the call returns, then on the others.
enum class RpcTarget { All, Others, MasterClient, Owner, AllBuffered, OthersBuffered };

enum class ClientState { Disconnected, Connecting, ConnectedToMaster, Joining, Joined };

}  // namespace Quornix::Net

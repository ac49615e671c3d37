/*
 * Starts a relay executable and forks two client processes that meet in a room on it over
 * loopback. RunClient holds both scripts: role 0 creates the room, waits for company and sends,
 * while role 1 joins, collects and checks. The two share no memory and keep in step through what
 * the network shows them, such as the player list. Results come back as exit codes, because a
 * failed assertion in a child would not reach the parent's test.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <thread>

#include "platform/net/NetworkClient.h"
#include "tests/fixtures/room/RelayProcess.h"

namespace Quornix::Testing {

using namespace Net;

namespace {

// Both processes register their endpoint under this one id, which is how a call made in one finds
// its counterpart in the other.
constexpr std::int32_t SharedView = 999;

// Collects what reaches one view in a client process.
struct Endpoint : ViewEndpoint {
    std::vector<std::string> calls;
    std::vector<std::int32_t> stream;
    std::int32_t written = 0;
    bool writing = false;  // streams before the peer joined would reach nobody
    void OnNetworkRpc(const std::string& method, const ValueArray& args, const MessageInfo&) override {
        // Keeps only the first argument, so a call reads like "EscortEndRoundResult:1", and a call
        // without arguments is its bare name.
        calls.push_back(method + (args.empty() ? "" : ":" + ToString(args[0])));
    }
    void OnNetworkSerialize(NetworkStream& s, const MessageInfo&) override {
        if (s.IsWriting()) {
            // Sends the numbers 1 to 20, one for each write, so the receiver can tell from the
            // values alone whether one was lost or out of order.
            if (writing && written < 20) s.SendNext(++written);
        } else if (auto v = s.ReceiveNextAs<std::int32_t>()) {
            stream.push_back(*v);
        }
    }
};

struct Host : ViewHost {
    std::vector<InstantiateInfo> made;
    bool OnNetworkInstantiate(const InstantiateInfo& info) override {
        made.push_back(info);
        return true;
    }
    void OnNetworkDestroy(std::int32_t) override {}
};

template <class Pred>
bool Pump(NetworkClient& client, Pred done, double seconds = 10) {
    // The condition is tested after each service call until the time runs out. The steady clock
    // keeps the limit unaffected by changes to the system time.
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (std::chrono::steady_clock::now() < end) {
        client.Service();
        if (done()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return false;
}

// One client process: 0 creates the room and sends; 1 joins and checks. The exit code names the failed step.
int RunClient(int role, std::uint16_t port) {
    NetworkClient client;
    client.Settings().serverAddress = "127.0.0.1";
    client.Settings().serverPort = port;
    Host host;
    Endpoint endpoint;
    client.SetViewHost(&host);
    client.RegisterView(SharedView, &endpoint);
    client.SetNickName(role == 0 ? "A" : "B");
    if (!client.ConnectUsingSettings("0.6")) return 10;
    if (!Pump(client, [&] { return client.State() == ClientState::ConnectedToMaster; })) return 11;
    if (role == 0) {
        RoomOptions options;
        options.maxPlayers = 2;
        options.customRoomProperties = {{"C1", Value("E")}};
        options.customRoomPropertiesForLobby = {"C1"};
        client.CreateRoom("SK_1", options, {"ZarnLobby"});
        // Nothing is sent until both players are in the room, as calls made earlier could miss the
        // second one.
        if (!Pump(
                client, [&] { return client.InRoom() && client.PlayerList().size() == 2; }, 20))
            return 12;
        endpoint.writing = true;
        client.SetRoomCustomProperties({{"RM", Value(std::int32_t{4321})}});
        client.SetPlayerCustomProperties(2, {{"Team", Value(std::int32_t{2})}});
        client.Instantiate("PlayerPrefab", {1, 2, 3}, glm::quat(1, 0, 0, 0), 0,
                           {Value(std::int32_t{2}), Value("A"), Value(std::int16_t{7})});
        client.Rpc(SharedView, "StartGameRPC", RpcTarget::All, {});
        client.Rpc(SharedView, "EscortEndRoundResult", RpcTarget::Others, {Value(std::int32_t{1})});
        // Stay until the other side has read everything and left.
        if (!Pump(
                client, [&] { return endpoint.written == 20 && client.PlayerList().size() == 1; }, 20))
            return 13;
        // The call to All comes back to its sender and the one to Others does not, so exactly one
        // entry is expected here.
        return endpoint.calls == std::vector<std::string>{"StartGameRPC"} ? 0 : 14;
    }
    // The room may not exist yet: a refused join leaves the client on the master, so try again.
    auto lastTry = std::chrono::steady_clock::now() - std::chrono::seconds(1);
    if (!Pump(
            client,
            [&] {
                auto now = std::chrono::steady_clock::now();
                // The last try is set a second in the past, so the first attempt goes out at once.
                // Later ones wait more than 50 ms and need the client to be back on the master.
                if (client.State() == ClientState::ConnectedToMaster && now - lastTry > std::chrono::milliseconds(50)) {
                    lastTry = now;
                    client.JoinRoom("SK_1");
                }
                return client.InRoom();
            },
            20))
        return 20;
    // Nineteen of the twenty numbers are enough to go on. Whatever has arrived must then run 1, 2,
    // 3 without a gap, or the exit code is 26.
    if (!Pump(
            client, [&] { return endpoint.stream.size() >= 19 && endpoint.calls.size() == 2; }, 20))
        return 21;
    if (client.CurrentRoom()->Get<std::int32_t>("RM") != 4321) return 22;
    if (client.LocalPlayer()->Get<std::int32_t>("Team") != 2) return 23;
    if (host.made.size() != 1 || host.made[0].ownerActor != 1 || host.made[0].data.size() != 3) return 24;
    if (endpoint.calls != std::vector<std::string>{"StartGameRPC", "EscortEndRoundResult:1"}) return 25;
    for (std::size_t i = 0; i < endpoint.stream.size(); ++i)
        if (endpoint.stream[i] != static_cast<std::int32_t>(i + 1)) return 26;
    if (client.FindPlayer(1)->nickName != "A") return 27;
    client.LeaveRoom();
    // Pushes the leave out, and the 0.3 seconds of service below give it time to go before the
    // process ends. Role 0 waits for its player list to shrink to one and returns 13 if that takes
    // too long.
    client.SendOutgoingCommands();
    Pump(
        client, [] { return false; }, 0.3);
    return 0;
}

TEST(NetEnet, RelayExecutableAndTwoClientProcesses) {
    Testing::RelayProcess relay;
    ASSERT_NE(relay.Port(), 0);
    pid_t clients[2];
    for (int role = 0; role < 2; ++role) {
        clients[role] = fork();
        ASSERT_GE(clients[role], 0);
        // Leaves the child at once: it must not return into the test runner and run further tests,
        // nor run the destructor of its copy of the relay object.
        if (clients[role] == 0) _exit(RunClient(role, relay.Port()));
    }
    // Waiting starts only after both forks, since neither client can finish without the other.
    for (int role = 0; role < 2; ++role)
        EXPECT_EQ(Testing::ExitCodeOf(clients[role]), 0) << "client " << role;
}

}  // namespace
}  // namespace Quornix::Testing

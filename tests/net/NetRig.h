/*
 * Lets one test process play several network clients: each is an application with its own
 * recorder, and all of them share one in-process hub. Messages move as the test steps the
 * applications, so a request is followed by some frames before its outcome is checked. Tests
 * connect first, then create or join a room, and read the outcome from the client or its recorded
 * events. The helpers that assert end only themselves on failure, so a caller that must stop has
 * to check for it.
 */
#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/engine/core/Application.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/core/Resources.h"
#include "platform/net/InProcessNetwork.h"
#include "platform/net/Network.h"
#include "platform/net/NetworkView.h"

namespace Quornix::Net::Testing {

// Records the callbacks of one client, in order.
struct Recorder : NetworkCallbacks {
    // Entries are a fixed word and, where there is one, a number, as in "player+ 2". Failure texts
    // are dropped and only their code is kept, so tests have to match these spellings exactly.
    std::vector<std::string> events;
    void OnConnectedToMaster() override { events.push_back("connected"); }
    void OnDisconnectedFromServer() override { events.push_back("disconnected"); }
    void OnJoinedRoom() override { events.push_back("joined"); }
    void OnCreateRoomFailed(int code, const std::string&) override {
        events.push_back("create failed " + std::to_string(code));
    }
    void OnRandomJoinFailed(int code, const std::string&) override {
        events.push_back("random failed " + std::to_string(code));
    }
    void OnPlayerConnected(const PlayerPtr& p) override {
        events.push_back("player+ " + std::to_string(p->actorNumber));
    }
    void OnPlayerDisconnected(const PlayerPtr& p) override {
        events.push_back("player- " + std::to_string(p->actorNumber));
    }
    void OnMasterClientSwitched(const PlayerPtr& p) override {
        events.push_back("master " + std::to_string(p->actorNumber));
    }
    bool Saw(const std::string& e) const {
        return std::find(events.begin(), events.end(), e) != events.end();
    }
};

// Several applications sharing one in-process relay, stepped in turn with the same frame length.
class NetRig {
public:
    static constexpr const char* Lobby = "ZarnLobby";

    explicit NetRig(int count, std::uint64_t seed = 7) : hub(std::make_shared<InProcessNetwork>(seed)) {
        for (int i = 0; i < count; ++i) Add();
    }
    // Recorders are members and outlive this body, so a callback raised while an application shuts
    // down still finds its target.
    ~NetRig() {
        // Applications go before the network they use.
        while (!apps.empty()) apps.pop_back();
    }

    // Application and recorder are added as a pair, so one index, the returned one, serves both.
    // Recorders live on the heap because the client keeps a pointer that must survive growth of
    // the vector.
    int Add() {
        Engine::ApplicationSettings s;
        s.name = "client" + std::to_string(apps.size());
        apps.push_back(std::make_unique<Engine::Application>(s));
        recorders.push_back(std::make_unique<Recorder>());
        Engine::Application::Scope scope(*apps.back());
        NetworkClient& client = Network::Of(*apps.back()).GetClient();
        client.Settings().inProcess = hub;
        client.AddCallbackTarget(recorders.back().get());
        return static_cast<int>(apps.size()) - 1;
    }

    Engine::Application& App(int i) { return *apps[i]; }
    NetworkClient& Client(int i) { return Network::Of(*apps[i]).GetClient(); }
    Recorder& Events(int i) { return *recorders[i]; }

    void Step(int frames = 1, double dt = 1.0 / 60.0) {
        // Frames are the outer loop: every client takes one frame before any takes its second,
        // which lets them answer each other within a single call.
        for (int f = 0; f < frames; ++f)
            for (auto& app : apps)
                if (app) app->Step(dt);
    }
    // Runs `fn` with application i current.
    template <class F>
    auto On(int i, F&& fn) {
        Engine::Application::Scope scope(*apps[i]);
        return fn();
    }

    void Connect(int i, const std::string& version = "0.6") {
        ASSERT_TRUE(On(i, [&] { return Client(i).ConnectUsingSettings(version); }));
        // Polls for up to ten frames and stops as soon as the client is connected.
        for (int n = 0; n < 10 && !Client(i).IsConnected(); ++n) Step();
        ASSERT_TRUE(Client(i).IsConnected());
    }
    void Create(int i, const RoomOptions& options, const std::string& name = "") {
        ASSERT_TRUE(On(i, [&] { return Client(i).CreateRoom(name, options, {Lobby}); }));
        Settle();
        ASSERT_TRUE(Client(i).InRoom());
    }
    void JoinRandom(int i, const std::string& filter, std::uint8_t expectedMax = 0) {
        // Asserts only that the request was accepted. Whether a room was found is left to the
        // test, which can look for a "random failed" event.
        ASSERT_TRUE(On(i, [&] {
            return Client(i).JoinRandomRoom({}, expectedMax, MatchmakingMode::SerialMatching, {Lobby},
                                            filter);
        }));
        Settle();
    }
    // Enough frames for every message in flight to arrive with no simulated delay.
    void Settle() { Step(6); }
    // One room with `count` clients, client 0 the master.
    void Room(int count, RoomOptions options = {}) {
        // All clients connect before the room exists. They then join one at a time, each settled
        // before the next, so the joining order follows the client index.
        for (int i = 0; i < count; ++i) Connect(i);
        Create(0, options, "R");
        for (int i = 1; i < count; ++i) {
            ASSERT_TRUE(On(i, [&] { return Client(i).JoinRoom("R"); }));
            Settle();
            ASSERT_TRUE(Client(i).InRoom());
        }
    }

    std::shared_ptr<InProcessNetwork> hub;

private:
    std::vector<std::unique_ptr<Engine::Application>> apps;
    std::vector<std::unique_ptr<Recorder>> recorders;
};

}  // namespace Quornix::Net::Testing

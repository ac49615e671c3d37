#pragma once
// Client applications joined in one in-process room, stepped in turn with one frame length: the room
// the multi-client benchmarks and the firefight's replay test play in. No test framework here.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/core/Application.h"
#include "platform/net/InProcessNetwork.h"
#include "platform/net/Network.h"

namespace Quornix::Bench {

// What a room is made with. One seed draws the links' delays and every client's random source, so a
// room stepped the same way plays the same.
struct BenchRoomOptions {
    std::uint64_t seed = 3;
    Net::LinkConditions link;
};

class BenchRoom {
public:
    BenchRoom(int clients, const std::string& name, double frame, const BenchRoomOptions& options = {})
        : hub(std::make_shared<Net::InProcessNetwork>(options.seed)), frame(frame) {
        hub->SetConditions(options.link);
        for (int i = 0; i < clients; ++i) {
            Engine::ApplicationSettings s;
            s.name = name + std::to_string(i);
            s.randomSeed = options.seed * 1000 + static_cast<std::uint64_t>(i);
            apps.push_back(std::make_unique<Engine::Application>(s));
            Engine::Application::Scope scope(*apps.back());
            Client(i).Settings().inProcess = hub;
            Client(i).ConnectUsingSettings("0.6");
        }
        StepUntil([&] { return All([](Net::NetworkClient& c) { return c.IsConnected(); }); });
        {
            Engine::Application::Scope scope(*apps[0]);
            Net::RoomOptions room;
            room.maxPlayers = static_cast<std::uint8_t>(clients);
            Client(0).CreateRoom("R", room, {"ZarnLobby"});
        }
        StepUntil([&] { return Client(0).InRoom(); });
        for (int i = 1; i < clients; ++i) {
            Engine::Application::Scope scope(*apps[static_cast<std::size_t>(i)]);
            Client(i).JoinRoom("R");
        }
        // Every client in and knowing all the others.
        StepUntil([&] {
            return All([&](Net::NetworkClient& c) {
                return c.InRoom() && static_cast<int>(c.PlayerList().size()) == clients;
            });
        });
    }

    int Count() const { return static_cast<int>(apps.size()); }
    Engine::Application& App(int i) { return *apps[static_cast<std::size_t>(i)]; }
    Net::NetworkClient& Client(int i) { return Net::Network::Of(App(i)).GetClient(); }
    Net::InProcessNetwork& Hub() { return *hub; }
    // One frame of every client in turn.
    void StepAll(int frames = 1) {
        for (int f = 0; f < frames; ++f)
            for (auto& app : apps) app->Step(frame);
    }
    // Runs `fn(i)` with each client's application current.
    template <class F>
    void Each(F&& fn) {
        for (int i = 0; i < Count(); ++i) {
            Engine::Application::Scope scope(App(i));
            fn(i);
        }
    }

private:
    template <class P>
    bool All(P&& holds) {
        for (int i = 0; i < Count(); ++i)
            if (!holds(Client(i))) return false;
        return true;
    }
    // Frames until `done` holds, however the links delay, but at most ten seconds of them.
    template <class P>
    void StepUntil(P&& done) {
        for (int f = 0; f < static_cast<int>(10 / frame) && !done(); ++f) StepAll();
    }

    std::shared_ptr<Net::InProcessNetwork> hub;
    std::vector<std::unique_ptr<Engine::Application>> apps;
    double frame;
};

}  // namespace Quornix::Bench

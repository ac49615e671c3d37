#pragma once
// Client applications joined in one in-process room, stepped in turn with one frame length: the room
// the multi-client benchmarks play in.
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Application.h"
#include "platform/net/InProcessNetwork.h"
#include "platform/net/Network.h"

namespace Quornix::Bench {

class BenchRoom {
public:
    BenchRoom(int clients, const std::string& name, double frame) : frame(frame) {
        for (int i = 0; i < clients; ++i) {
            Engine::ApplicationSettings s;
            s.name = name + std::to_string(i);
            apps.push_back(std::make_unique<Engine::Application>(s));
            Engine::Application::Scope scope(*apps.back());
            Client(i).Settings().inProcess = hub;
            Client(i).ConnectUsingSettings("0.6");
        }
        StepAll(10);
        {
            Engine::Application::Scope scope(*apps[0]);
            Net::RoomOptions options;
            options.maxPlayers = static_cast<std::uint8_t>(clients);
            Client(0).CreateRoom("R", options, {"ZarnLobby"});
        }
        StepAll(6);
        for (int i = 1; i < clients; ++i) {
            Engine::Application::Scope scope(*apps[static_cast<std::size_t>(i)]);
            Client(i).JoinRoom("R");
        }
        StepAll(10);
    }

    int Count() const { return static_cast<int>(apps.size()); }
    Engine::Application& App(int i) { return *apps[static_cast<std::size_t>(i)]; }
    Net::NetworkClient& Client(int i) { return Net::Network::Of(App(i)).GetClient(); }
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
    std::shared_ptr<Net::InProcessNetwork> hub = std::make_shared<Net::InProcessNetwork>(3);
    std::vector<std::unique_ptr<Engine::Application>> apps;
    double frame;
};

}  // namespace Quornix::Bench

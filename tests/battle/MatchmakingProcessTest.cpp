#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <map>
#include <set>
#include <string>
#include <thread>

#include "tests/battle/MatchmakingRig.h"
#include "tests/fixtures/room/RelayProcess.h"

namespace Quornix::Testing {

using namespace Battle;

namespace {

// One client process with the game's manager: role 0 creates the room and tells the parent its name,
// roles 1 and 2 join it through the lobby filter. The exit code names the step that failed.
int RunMatchClient(int role, std::uint16_t port, const std::string& expectedRoom, int notify) {
    Engine::ApplicationSettings settings;
    settings.name = "process" + std::to_string(role);
    settings.randomSeed = 100 + static_cast<std::uint64_t>(role);
    Engine::Application app(settings);
    Engine::Application::Scope scope(app);
    Testing::RegisterScenes(app);
    Testing::SetRanks();
    app.Scenes().LoadScene(Foundation::LevelLoader::kMainMenuScene);
    Net::NetworkClient& client = Net::Network::Of(app).GetClient();
    client.Settings().serverAddress = "127.0.0.1";
    client.Settings().serverPort = port;
    Engine::GameObject* go = Engine::GameObject::Create("MultiplayerManager");
    Engine::Object::DontDestroyOnLoad(go);
    go->AddComponent<NetworkMessageInterceptor>();
    auto* manager = go->AddComponent<MultiplayerManager>();
    manager->_mapToLoad = Testing::Maps();
    const MatchmakingPlayer player = Testing::Veteran("P" + std::to_string(role));
    manager->playerSource = [player] { return player; };
    app.Step(1.0 / 60);
    manager->JoinToMapByMode(GameModeType::Escort);

    auto pump = [&](auto done, double seconds) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (std::chrono::steady_clock::now() < end) {
            app.Step(1.0 / 60);
            if (done()) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return false;
    };
    if (!pump([&] { return manager->InRoom() && client.InRoom(); }, 20)) return 10;
    const Net::Room* room = client.CurrentRoom();
    if (role == 0) {
        if (!client.IsMasterClient() || room->MaxPlayers() != 6 || !room->IsOpen()) return 11;
        const std::string line = room->name + "\n";
        if (write(notify, line.data(), line.size()) != static_cast<ssize_t>(line.size())) return 12;
    } else if (room->name != expectedRoom) {
        return 13;
    }
    // What each player published, kept even when a player's last update and its leave come together.
    std::map<std::int32_t, Net::Hashtable> published;
    auto heard = NetworkMessageInterceptor::Instance()->PlayerPropertiesChangedEvent.Connect(
        [&](const Net::PlayerPtr& p, const Net::Hashtable& changed) {
            if (p) Net::ApplyChanges(published[p->actorNumber], changed);
        });
    auto merge = [&] {
        for (const auto& p : client.PlayerList())
            for (const auto& [key, value] : p->customProperties)
                published[p->actorNumber].insert({key, value});
    };
    // Everybody sees three players with their published properties and distinct short ids.
    auto allPublished = [&] {
        merge();
        std::set<std::int16_t> ids;
        for (const auto& [actor, table] : published) {
            auto id = table.find("ID");
            if (!table.contains("CP") || id == table.end() || !id->second.As<std::int16_t>()) return false;
            ids.insert(*id->second.As<std::int16_t>());
        }
        return published.size() == 3 && ids.size() == 3;
    };
    if (!pump(allPublished, 20)) return 14;
    // Nobody leaves before everybody has seen it all.
    client.SetLocalPlayerCustomProperties({{"Seen", Net::Value(true)}});
    auto allSeen = [&] {
        merge();
        std::size_t seen = 0;
        for (const auto& [actor, table] : published) seen += table.contains("Seen") ? 1 : 0;
        return seen == 3;
    };
    if (!pump(allSeen, 20)) return 16;
    if (role == 0) {
        // The creator stays until both have seen it all and left.
        if (!pump([&] { return client.PlayerList().size() == 1; }, 20)) return 15;
    }
    // Leave first and let the leave go out, then disconnect.
    client.LeaveRoom();
    client.SendOutgoingCommands();
    pump([] { return false; }, 0.3);
    manager->LeaveRoom();
    return 0;
}

TEST(MatchmakingProcesses, ThreeClientProcessesJoinThroughTheRelayExecutable) {
    RelayProcess relay;
    ASSERT_NE(relay.Port(), 0);
    int names[2];
    ASSERT_EQ(pipe(names), 0);
    pid_t creator = fork();
    ASSERT_GE(creator, 0);
    if (creator == 0) {
        close(names[0]);
        _exit(RunMatchClient(0, relay.Port(), "", names[1]));
    }
    close(names[1]);
    // The others search once the creator's room exists.
    FILE* created = fdopen(names[0], "r");
    char line[64] = {};
    const bool told = fgets(line, sizeof line, created) != nullptr;
    fclose(created);
    std::string room = line;
    if (!room.empty() && room.back() == '\n') room.pop_back();
    EXPECT_TRUE(told && room.rfind("SK_", 0) == 0) << room;
    std::vector<pid_t> joiners;
    for (int role = 1; told && role < 3; ++role) {
        pid_t joiner = fork();
        ASSERT_GE(joiner, 0);
        if (joiner == 0) _exit(RunMatchClient(role, relay.Port(), room, -1));
        joiners.push_back(joiner);
    }
    for (std::size_t i = 0; i < joiners.size(); ++i)
        EXPECT_EQ(ExitCodeOf(joiners[i]), 0) << "joiner " << i + 1;
    EXPECT_EQ(ExitCodeOf(creator), 0) << "creator";
}

}  // namespace
}  // namespace Quornix::Testing

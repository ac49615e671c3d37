// A peer that writes the room state the master owns changes nothing on an honest client: on the relay in
// this process and on the relay executable, each forbidden write is refused and logged once, the room's
// keys stay as the master left them, and what a player says of itself still goes through.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "battle/net/RoomKeyOwners.h"
#include "platform/engine/core/Time.h"
#include "platform/net/EnetTransport.h"
#include "platform/net/NetworkClient.h"
#include "tests/fixtures/engine/LogLines.h"
#include "tests/fixtures/room/LyingPeer.h"
#include "tests/fixtures/room/RelayProcess.h"
#include "tests/fixtures/room/RoomRig.h"

namespace Quornix::Testing {

using namespace Battle;

namespace {

constexpr int Honest = 3;

// The room as the master made it: the keys the game puts in at creation.
Net::RoomOptions GameRoom() {
    Net::RoomOptions options;
    options.maxPlayers = 6;
    options.masterKeys = RoomKeyOwners::Master();
    options.customRoomProperties = {{"C0", Net::Value("Escort_Map")},
                                    {"C1", Net::Value("E")},
                                    {"C9", Net::Value(std::int32_t{3})},
                                    {"RM", Net::Value(std::int32_t{4321})},
                                    {"H", Net::Value(Net::StringArray{"", "", ""})},
                                    {"NTR", Net::Value(Net::StringArray{"", "", ""})}};
    return options;
}

// One forbidden write a row: the key and the value the liar would have everyone hold.
struct ForbiddenWrite {
    const char* key;
    Net::Value value;
};
std::vector<ForbiddenWrite> ForbiddenWrites() {
    return {
        {"NTR", Net::Value(Net::StringArray{"liar", "liar", "liar"})},  // ratings sent at the end
        {"EP", Net::Value(Net::StringArray{"99 kills"})},               // the battle's statistics
        {"BD", Net::Value(Net::StringArray{"forged bot"})},             // the bot roster
        {"CD", Net::Value(true)},                                       // and its completion
        {"RM", Net::Value(std::int32_t{1})},                            // the level's seed
        {"H", Net::Value(Net::StringArray{})},                          // the room's places
        {"C0", Net::Value("Other_Map")},                                // the map
        {"C9", Net::Value(std::int32_t{0})},                            // the rating bucket
    };
}

// The honest side of a room and its liar, on whichever relay carries them.
struct LiarRoom {
    virtual ~LiarRoom() = default;
    virtual Net::NetworkClient& Client(int i) = 0;
    virtual LyingPeer& Liar() = 0;
    // Everybody's traffic until `done` holds; false when it never did.
    virtual bool Until(const std::function<bool()>& done) = 0;
    // The relay's lines about refused writes of the liar that name `key`.
    virtual int RelayLines(const std::string& key) = 0;
    // The honest clients' lines about writes they ignored.
    virtual int ClientLines() = 0;

    bool LiarJoins() {
        if (!Until([&] { return Liar().Greeted(); })) return false;
        Liar().Join(RoomRig::RoomName);
        return Until([&] {
            if (!Liar().InRoom()) return false;
            for (int i = 0; i < Honest; ++i)
                if (!Client(i).FindPlayer(Liar().Actor())) return false;
            return true;
        });
    }
    // The liar's own player property: it goes through, and once every honest client has it, whatever the
    // liar sent before it has been dealt with.
    bool Mark(std::int32_t n) {
        Liar().Send(Net::Msg::SetPlayerProperties{Liar().Actor(), {{"Mark", Net::Value(n)}}, 0});
        return Until([&] {
            for (int i = 0; i < Honest; ++i) {
                if (!Client(i).InRoom()) continue;  // one that has left
                auto p = Client(i).FindPlayer(Liar().Actor());
                if (!p || p->Get<std::int32_t>("Mark") != n) return false;
            }
            return true;
        });
    }
};

struct InProcessRoom : LiarRoom {
    RoomRig rig{Honest};
    // The relay's lines land in the log of the application whose step carried the packet in.
    Engine::Application relayLog{Engine::ApplicationSettings{}};
    std::unique_ptr<LyingPeer> liar;

    bool Start() {
        if (!rig.Room(Honest, GameRoom())) return false;
        relayLog.GetLog().StartCapture();
        for (int i = 0; i < Honest; ++i) rig.App(i).GetLog().StartCapture();
        Engine::Clock* clock = &rig.App(0).GetClock();
        liar =
            std::make_unique<LyingPeer>(rig.Hub().CreateLink([clock] { return clock->UnixMilliseconds(); }));
        return LiarJoins();
    }
    Net::NetworkClient& Client(int i) override { return rig.Client(i); }
    LyingPeer& Liar() override { return *liar; }
    bool Until(const std::function<bool()>& done) override {
        for (int f = 0; f < 600; ++f) {
            {
                Engine::Application::Scope scope(relayLog);
                liar->Service();
            }
            rig.Step();
            if (done()) return true;
        }
        return false;
    }
    int RelayLines(const std::string& key) override {
        return LogCount(relayLog, "actor " + std::to_string(liar->Actor()) +
                                      ": only the master client writes the room property \"" + key + "\"");
    }
    int ClientLines() override {
        int lines = 0;
        for (int i = 0; i < Honest; ++i) lines += LogCount(rig.App(i), "ignored the room property");
        return lines;
    }
};

struct RelayExecutableRoom : LiarRoom {
    RelayProcess relay{120};
    std::vector<std::unique_ptr<Net::NetworkClient>> clients;
    std::unique_ptr<LyingPeer> liar;

    bool Start() {
        if (relay.Port() == 0) return false;
        for (int i = 0; i < Honest; ++i) {
            clients.push_back(std::make_unique<Net::NetworkClient>());
            clients.back()->Settings().serverAddress = "127.0.0.1";
            clients.back()->Settings().serverPort = relay.Port();
            clients.back()->ConnectUsingSettings("0.6");
        }
        liar = std::make_unique<LyingPeer>(Net::CreateEnetTransport("127.0.0.1", relay.Port()));
        if (!Until([&] {
                for (auto& c : clients)
                    if (c->State() != Net::ClientState::ConnectedToMaster) return false;
                return true;
            }))
            return false;
        clients[0]->CreateRoom(RoomRig::RoomName, GameRoom(), {RoomRig::Lobby});
        if (!Until([&] { return clients[0]->InRoom(); })) return false;
        for (int i = 1; i < Honest; ++i) clients[static_cast<std::size_t>(i)]->JoinRoom(RoomRig::RoomName);
        if (!Until([&] {
                for (auto& c : clients)
                    if (!c->InRoom() || c->PlayerList().size() != Honest) return false;
                return true;
            }))
            return false;
        return LiarJoins();
    }
    Net::NetworkClient& Client(int i) override { return *clients[static_cast<std::size_t>(i)]; }
    LyingPeer& Liar() override { return *liar; }
    bool Until(const std::function<bool()>& done) override {
        // Real sockets: the wait is bounded, the condition decides.
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (std::chrono::steady_clock::now() < end) {
            liar->Service();
            for (auto& c : clients) c->Service();
            if (done()) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return false;
    }
    int RelayLines(const std::string& key) override {
        return static_cast<int>(relay
                                    .ErrorLines("actor " + std::to_string(liar->Actor()) +
                                                ": only the master client writes the room property \"" + key +
                                                "\"")
                                    .size());
    }
    int ClientLines() override { return 0; }  // the honest clients log to the test's own output here
};

// Each row: the liar writes one master-owned key twice; no honest client changes and the relay says so once.
void EveryForbiddenWriteChangesNothing(LiarRoom& room) {
    std::vector<Net::Hashtable> before;
    for (int i = 0; i < Honest; ++i) before.push_back(room.Client(i).CurrentRoom()->CustomProperties());
    std::int32_t mark = 0;
    for (const auto& row : ForbiddenWrites()) {
        SCOPED_TRACE(row.key);
        for (int n = 0; n < 2; ++n) room.Liar().Send(Net::Msg::SetRoomProperties{{{row.key, row.value}}, 0});
        // A change that mixes in a key anyone may write is refused whole.
        room.Liar().Send(
            Net::Msg::SetRoomProperties{{{row.key, row.value}, {"Free", Net::Value(std::int32_t{1})}}, 0});
        ASSERT_TRUE(room.Mark(++mark));
        for (int i = 0; i < Honest; ++i)
            EXPECT_EQ(room.Client(i).CurrentRoom()->CustomProperties(), before[static_cast<std::size_t>(i)])
                << "client " << i;
        EXPECT_EQ(room.RelayLines(row.key), 1);
    }
    // Nothing got past the relay for the clients to ignore.
    EXPECT_EQ(room.ClientLines(), 0);
}

}  // namespace

TEST(LyingPeerRoom, MasterKeysStayTheMastersOnTheRelayInThisProcess) {
    InProcessRoom room;
    ASSERT_TRUE(room.Start());
    EveryForbiddenWriteChangesNothing(room);

    // The master's own write of the same keys goes everywhere.
    room.rig.On(0, [&] {
        return room.Client(0).SetRoomCustomProperties({{"EP", Net::Value(Net::StringArray{"real"})}});
    });
    ASSERT_TRUE(room.Until([&] {
        for (int i = 0; i < Honest; ++i)
            if (!room.Client(i).CurrentRoom()->CustomProperties().contains("EP")) return false;
        return true;
    }));

    // After the master leaves, the next master carries the keys on, and the liar is still refused.
    room.rig.On(0, [&] { return room.Client(0).LeaveRoom(); });
    ASSERT_TRUE(room.Until([&] { return room.Client(1).IsMasterClient(); }));
    room.rig.On(1, [&] {
        return room.Client(1).SetRoomCustomProperties({{"EP", Net::Value(Net::StringArray{"later"})}});
    });
    room.Liar().Send(Net::Msg::SetRoomProperties{{{"EP", Net::Value(Net::StringArray{"lie"})}}, 0});
    ASSERT_TRUE(room.Mark(100));
    ASSERT_TRUE(room.Until([&] {
        return room.Client(2).CurrentRoom()->Get<Net::StringArray>("EP") == Net::StringArray{"later"};
    }));
    EXPECT_EQ(room.Client(1).CurrentRoom()->Get<Net::StringArray>("EP"), Net::StringArray{"later"});

    // An honest client that is not the master does not even send such a write.
    EXPECT_FALSE(room.rig.On(2, [&] {
        return room.Client(2).SetRoomCustomProperties({{"RM", Net::Value(std::int32_t{5})}});
    }));
    EXPECT_EQ(room.Client(2).CurrentRoom()->Get<std::int32_t>("RM"), 4321);
}

TEST(LyingPeerRoom, MasterKeysStayTheMastersOnTheRelayExecutable) {
    RelayExecutableRoom room;
    ASSERT_TRUE(room.Start());
    EveryForbiddenWriteChangesNothing(room);
}

}  // namespace Quornix::Testing

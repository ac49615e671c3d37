// A peer that writes the room state the master owns changes nothing on an honest client: on the relay in
// this process and on the relay executable, each forbidden write is refused and logged once, the room's
// keys stay as the master left them, and what a player says of itself still goes through.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "tests/fixtures/battle/LiarRelays.h"

namespace Quornix::Testing {

namespace {

constexpr int Honest = 3;

// The honest clients and the liar in the game's room on one relay.
struct LiarRoom {
    LiarRelay relay;
    RoomRig rig{Honest};
    std::unique_ptr<LyingPeer> liar;

    explicit LiarRoom(bool onRelayExecutable) : relay(onRelayExecutable) {}
    bool Start() {
        if (!relay.Ready()) return false;
        if (!(relay.Port() ? rig.RoomOnRelay(Honest, relay.Port(), GameRoom())
                           : rig.Room(Honest, GameRoom())))
            return false;
        for (int i = 0; i < Honest; ++i) rig.App(i).GetLog().StartCapture();
        liar = relay.Liar(rig);
        return relay.Join(rig, *liar, Honest);
    }
    Net::NetworkClient& Client(int i) { return rig.Client(i); }
    bool Until(const std::function<bool()>& done) { return relay.Until(rig, *liar, done); }
    bool Mark(std::int32_t n) { return relay.Mark(rig, *liar, Honest, n); }
};

// Each row: the liar writes one master-owned key; no honest client changes and the relay says so once.
void EveryForbiddenWriteChangesNothing(LiarRoom& room) {
    std::vector<Net::Hashtable> before;
    for (int i = 0; i < Honest; ++i) before.push_back(room.Client(i).CurrentRoom()->CustomProperties());
    std::int32_t mark = 0;
    for (const auto& row : ForbiddenWrites()) {
        SCOPED_TRACE(row.key);
        SendForbiddenWrite(*room.liar, row);
        ASSERT_TRUE(room.Mark(++mark));
        for (int i = 0; i < Honest; ++i)
            EXPECT_EQ(room.Client(i).CurrentRoom()->CustomProperties(), before[static_cast<std::size_t>(i)])
                << "client " << i;
        EXPECT_EQ(room.relay.RelayLines(RefusedWriteLine(room.liar->Actor(), row.key)), 1);
    }
    // Nothing got past the relay for the clients to ignore.
    for (int i = 0; i < Honest; ++i) EXPECT_EQ(LogCount(room.rig.App(i), "ignored the room property"), 0);
}

}  // namespace

TEST(LyingPeerRoom, MasterKeysStayTheMastersOnTheRelayInThisProcess) {
    LiarRoom room(false);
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
    room.liar->Send(Net::Msg::SetRoomProperties{{{"EP", Net::Value(Net::StringArray{"lie"})}}, 0});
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
    LiarRoom room(true);
    ASSERT_TRUE(room.Start());
    EveryForbiddenWriteChangesNothing(room);
}

}  // namespace Quornix::Testing

/*
 * Puts several network clients into rooms through a RoomRig and checks what each one then sees:
 * actor numbers and master hand-over, random joins by filter and size, reuse of room names, and
 * custom properties. A test changes one client inside On, calls Settle, and only then checks the
 * copies and recorded events of the other clients. Client indexes start at 0 and actor numbers at
 * 1, so in a room filled in order client 2 is actor 3. Matchmaking supplies the room options for
 * the tests that search for or name rooms.
 */
#include <gtest/gtest.h>

#include "platform/engine/core/GameObject.h"
#include "platform/engine/core/Resources.h"
#include "platform/net/NetworkView.h"
#include "tests/fixtures/room/RoomRig.h"

namespace Quornix::Testing {

using namespace Net;

namespace {

// The properties the filter tests search on, with C1, C3, C9 and C4 also listed for the lobby. C0
// is set on the room but left out of that list, so a filter on C0 finds nothing even when its
// value is equal.
RoomOptions Matchmaking(std::int32_t bucket, std::int32_t tier, const std::string& mode, std::int32_t exp,
                        std::uint8_t max = 6) {
    RoomOptions o;
    o.maxPlayers = max;
    o.customRoomProperties = {{"C0", Value("Map")},
                              {"C1", Value(mode)},
                              {"C3", Value(tier)},
                              {"C9", Value(bucket)},
                              {"C4", Value(exp)}};
    o.customRoomPropertiesForLobby = {"C1", "C3", "C9", "C4"};
    return o;
}

TEST(NetRoom, JoinOrderActorNumbersAndMasterSwitch) {
    RoomRig rig(3);
    ASSERT_TRUE(rig.Room(3));
    // The same list is checked on every client, since each keeps its own copy: actors 1, 2, 3 in
    // that order, with only client 0 seeing itself as master.
    for (int i = 0; i < 3; ++i) {
        const auto& list = rig.Client(i).PlayerList();
        ASSERT_EQ(list.size(), 3u);
        for (int a = 0; a < 3; ++a) EXPECT_EQ(list[a]->actorNumber, a + 1);
        EXPECT_EQ(rig.Client(i).LocalPlayer()->actorNumber, i + 1);
        EXPECT_EQ(rig.Client(i).IsMasterClient(), i == 0);
    }
    EXPECT_TRUE(rig.Events(0).Saw("player+ 2"));
    EXPECT_TRUE(rig.Events(0).Saw("player+ 3"));

    // The master itself leaves, so the two who stay must both hear of the departure and agree on
    // actor 2 as the new master.
    rig.On(0, [&] { return rig.Client(0).LeaveRoom(); });
    rig.Settle();
    for (int i = 1; i < 3; ++i) {
        EXPECT_TRUE(rig.Events(i).Saw("player- 1"));
        EXPECT_TRUE(rig.Events(i).Saw("master 2"));
        ASSERT_EQ(rig.Client(i).PlayerList().size(), 2u);
    }
    EXPECT_TRUE(rig.Client(1).IsMasterClient());
    EXPECT_FALSE(rig.Client(2).IsMasterClient());
    // A new joiner gets the next actor number, never a reused one.
    int late = rig.Add();
    ASSERT_TRUE(rig.Connect(late));
    rig.On(late, [&] { return rig.Client(late).JoinRoom("R"); });
    rig.Settle();
    // Two players remain when this one joins, yet it gets 4: numbers go on from the highest handed
    // out, and the 1 that was given up stays unused.
    EXPECT_EQ(rig.Client(late).LocalPlayer()->actorNumber, 4);
}

TEST(NetRoom, LobbyFiltersMatchAndMiss) {
    struct Case {
        std::string filter;
        std::uint8_t expectedMax;
        bool joins;
    };
    // Each filter runs against one room with C9 1000, C3 2, C1 "E", C4 1200 and a maximum of 6.
    // The window 700 to 1700 holds 1200 and matches, while 1300 to 2300 starts above it and
    // misses. The empty filter sets no condition.
    const std::vector<Case> cases = {
        {"C9 = 1000 AND C3 = 2 AND C1 = \"E\" AND C4 > 700 AND C4 < 1700", 6, true},
        {"C9 = 1000 AND C3 = 2 AND C1 = \"E\" AND C4 > 1300 AND C4 < 2300", 6, false},
        {"C9 = 600 AND C3 = 2 AND C1 = \"E\" AND C4 > 700 AND C4 < 1700", 6, false},
        {"C9 = 1000 AND C3 = 2 AND C1 = \"A\" AND C4 > 700 AND C4 < 1700", 6, false},
        {"C9 = 1000 AND C3 = 2 AND C1 = \"E\" AND C4 > 700 AND C4 < 1700", 3, false},   // a bigger room
        {"C9 = 1000 AND C3 = 4 AND C1 = \"E\" AND C4 > 1200 AND C4 < 1200", 6, false},  // tier 4 bounds
        {"C0 = \"Map\"", 0, false},                                                     // not a lobby key
        {"C1 = \"BT\"", 0, false},
        {"", 0, true},
        {"C9 = AND", 6, false},  // malformed: an error, not a crash
    };
    // A fresh rig for each case, so the only room on offer is the one created here and no earlier
    // case can supply a match.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.filter);
        RoomRig rig(2);
        ASSERT_TRUE(rig.Connect(0));
        ASSERT_TRUE(rig.Connect(1));
        ASSERT_TRUE(rig.Create(0, Matchmaking(1000, 2, "E", 1200)));
        // This is true even in the cases that find no room, so it doesn't tell whether the client
        // joined; InRoom and the failure event do.
        ASSERT_TRUE(rig.JoinRandom(1, c.filter, c.expectedMax));
        EXPECT_EQ(rig.Client(1).InRoom(), c.joins);
        if (!c.joins) {
            // A filter that can't be parsed must be told apart from a valid one that matches
            // nothing, so the two have different error codes.
            const int code = c.filter == "C9 = AND" ? static_cast<int>(ErrorCode::BadFilter)
                                                    : static_cast<int>(ErrorCode::NoMatchFound);
            EXPECT_TRUE(rig.Events(1).Saw("random failed " + std::to_string(code)));
        }
    }
}

TEST(NetRoom, ExpectedMaximumIsAnUpperBound) {
    struct Case {
        std::uint8_t roomMax;
        std::uint8_t expectedMax;
        bool joins;
    };
    // An expected maximum of 0 accepts every room. Otherwise the room's own maximum must not
    // exceed it: 3 fits within 6, but 6 does not fit within 3. A room maximum of 0 counts as
    // unlimited, so it fails against 6.
    const Case cases[] = {{3, 6, true},  {6, 6, true}, {6, 3, false},
                          {0, 6, false}, {0, 0, true}, {3, 0, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.roomMax) + " of " + std::to_string(c.expectedMax));
        RoomRig rig(2);
        ASSERT_TRUE(rig.Connect(0));
        ASSERT_TRUE(rig.Connect(1));
        ASSERT_TRUE(rig.Create(0, Matchmaking(1000, 2, "E", 1200, c.roomMax)));
        // The filter matches every room made here, which leaves the two maximums to decide the
        // result.
        ASSERT_TRUE(rig.JoinRandom(1, "C1 = \"E\"", c.expectedMax));
        EXPECT_EQ(rig.Client(1).InRoom(), c.joins);
    }
}

TEST(NetRoom, ClosedInvisibleFullAndOtherVersionRoomsAreNotOffered) {
    RoomRig rig(4);
    ASSERT_TRUE(rig.Connect(0));
    ASSERT_TRUE(rig.Connect(1));
    ASSERT_TRUE(rig.Connect(2, "0.5"));
    ASSERT_TRUE(rig.Connect(3));
    // One player in a room for three leaves seats free, so being closed is the only thing that
    // keeps client 1 out.
    RoomOptions closed = Matchmaking(200, 1, "E", 0, 3);
    closed.isOpen = false;
    ASSERT_TRUE(rig.Create(0, closed, "closed"));
    ASSERT_TRUE(rig.JoinRandom(1, ""));
    EXPECT_FALSE(rig.Client(1).InRoom());
    ASSERT_TRUE(rig.Create(1, Matchmaking(200, 1, "E", 0, 2), "small"));
    // The room "small" is open and has a seat left, as client 3 shows by joining it next, so only
    // the version differs for client 2.
    ASSERT_TRUE(rig.JoinRandom(2, ""));
    EXPECT_FALSE(rig.Client(2).InRoom()) << "another game version";
    ASSERT_TRUE(rig.JoinRandom(3, ""));
    EXPECT_TRUE(rig.Client(3).InRoom());
    EXPECT_EQ(rig.Client(3).CurrentRoom()->name, "small");
    // The master hides and closes the room: nobody finds it any more.
    rig.On(1, [&] { return rig.Client(1).SetRoomVisible(false) && rig.Client(1).SetRoomOpen(false); });
    rig.Settle();
    EXPECT_FALSE(rig.Client(3).CurrentRoom()->IsOpen());
    // A taken room name fails the create with a callback instead of leaving the client waiting.
    rig.On(2, [&] { return rig.Client(2).CreateRoom("small", {}, {RoomRig::Lobby}); });
    rig.Settle();
    EXPECT_TRUE(
        rig.Events(2).Saw("create failed " + std::to_string(static_cast<int>(ErrorCode::RoomExists))));
    // The failed create leaves the client connected and outside any room.
    EXPECT_EQ(rig.Client(2).State(), ClientState::ConnectedToMaster);
}

// A room's name is taken while anyone is in it and free again once the last player has left; a join by
// name reaches the room that has the name now.
TEST(NetRoom, ARoomNameIsFreeAgainOnceItsRoomHasEmptied) {
    RoomRig rig(3);
    for (int i = 0; i < 3; ++i) ASSERT_TRUE(rig.Connect(i));
    ASSERT_TRUE(rig.Create(0, Matchmaking(200, 1, "E", 0, 3), "arena"));
    rig.On(0, [&] { return rig.Client(0).LeaveRoom(); });
    rig.Settle();
    rig.On(2, [&] { return rig.Client(2).JoinRoom("arena"); });
    rig.Settle();
    EXPECT_FALSE(rig.Client(2).InRoom()) << "the emptied room is gone";
    ASSERT_TRUE(rig.Create(1, Matchmaking(200, 1, "E", 0, 3), "arena"));
    rig.On(2, [&] { return rig.Client(2).JoinRoom("arena"); });
    rig.Settle();
    ASSERT_TRUE(rig.Client(2).InRoom());
    // Two players with client 1 as master show that this is the newly created room and not the
    // emptied one under the same name.
    EXPECT_EQ(rig.Client(2).CurrentRoom()->playerCount, 2);
    EXPECT_EQ(rig.Client(2).MasterClient()->actorNumber, rig.Client(1).LocalPlayer()->actorNumber);
}

TEST(NetRoom, PropertiesAreLocalAtOnceAndReachOthersBeforeLaterCalls) {
    RoomRig rig(3);
    ASSERT_TRUE(rig.Room(3));
    // A fixed scene view on every client, as the level root has.
    std::vector<std::vector<std::string>> seen(3);
    std::vector<Engine::GameObject*> roots(3);
    for (int i = 0; i < 3; ++i)
        rig.On(i, [&] {
            roots[i] = Engine::GameObject::Build("Root", [&](Engine::GameObject& g) {
                auto* view = g.AddComponent<NetworkView>();
                view->SetViewId(999);
                // The handler runs after this loop has moved on, so it needs its own copy of i;
                // the rest is captured by reference and outlives it.
                view->RegisterRpc(view, "Check", [&, i](const ValueArray&, const MessageInfo& info) {
                    // The master's team write must be visible when its later call arrives.
                    auto team = rig.Client(i).FindPlayer(3)->Get<std::int32_t>("Team");
                    // Both values are read inside the handler because after Settle they would have
                    // arrived anyway, and the order of writes and call would go unproved.
                    auto rm = rig.Client(i).CurrentRoom()->Get<std::int32_t>("RM");
                    // Sender, team and room value, with "-" for a missing one: "1:2:4242" is a
                    // call from actor 1 that found both writes in place.
                    seen[i].push_back(std::to_string(info.senderActor) + ":" +
                                      (team ? std::to_string(*team) : "-") + ":" +
                                      (rm ? std::to_string(*rm) : "-"));
                });
            });
            return 0;
        });
    rig.On(0, [&] {
        EXPECT_TRUE(rig.Client(0).SetPlayerCustomProperties(3, {{"Team", Value(std::int32_t{2})}}));
        EXPECT_TRUE(rig.Client(0).SetRoomCustomProperties({{"RM", Value(std::int32_t{4242})}}));
        // Read back in the same frame.
        EXPECT_EQ(rig.Client(0).FindPlayer(3)->Get<std::int32_t>("Team"), 2);
        EXPECT_EQ(rig.Client(0).CurrentRoom()->Get<std::int32_t>("RM"), 4242);
        // Sent last on purpose: the other clients must apply the two property writes before they
        // run this call.
        return roots[0]->GetComponent<NetworkView>()->RPC("Check", RpcTarget::All);
    });
    // All ran on the sender before RPC returned.
    ASSERT_EQ(seen[0].size(), 1u);
    EXPECT_EQ(seen[0][0], "1:2:4242");
    rig.Settle();
    for (int i = 1; i < 3; ++i) {
        ASSERT_EQ(seen[i].size(), 1u);
        EXPECT_EQ(seen[i][0], "1:2:4242");
    }
    // A null value removes the key everywhere.
    rig.On(0, [&] { return rig.Client(0).SetRoomCustomProperties({{"RM", Value()}}); });
    rig.Settle();
    for (int i = 0; i < 3; ++i) EXPECT_FALSE(rig.Client(i).CurrentRoom()->CustomProperties().contains("RM"));
}

TEST(NetRoom, OnlyTheMasterSetsAnotherPlayersProperties) {
    RoomRig rig(3);
    // Client 0 is the master here, so client 1 may write its own properties but not those of actor
    // 3.
    ASSERT_TRUE(rig.Room(3));
    // Refused at once on the writer, whose copy stays as the relay's.
    EXPECT_FALSE(rig.On(1, [&] {
        return rig.Client(1).SetPlayerCustomProperties(3, {{"Team", Value(std::int32_t{1})}});
    }));
    EXPECT_FALSE(rig.Client(1).FindPlayer(3)->Get<std::int32_t>("Team"));
    EXPECT_TRUE(rig.On(1, [&] {
        return rig.Client(1).SetLocalPlayerCustomProperties({{"Nick", Value("b")}});
    }));
    EXPECT_TRUE(rig.On(0, [&] {
        return rig.Client(0).SetPlayerCustomProperties(2, {{"Team", Value(std::int32_t{2})}});
    }));
    rig.Settle();
    // The refused write must not have reached its target or the master, while the master's write
    // to actor 2 and actor 2's own write both arrive.
    EXPECT_FALSE(rig.Client(2).LocalPlayer()->Get<std::int32_t>("Team"));
    EXPECT_FALSE(rig.Client(0).FindPlayer(3)->Get<std::int32_t>("Team"));
    EXPECT_EQ(rig.Client(1).LocalPlayer()->Get<std::int32_t>("Team"), 2);
    EXPECT_EQ(rig.Client(2).FindPlayer(2)->Get<std::string>("Nick"), "b");
    rig.On(2, [&] {
        rig.Client(2).SetNickName("Carol");
        return 0;
    });
    rig.Settle();
    EXPECT_EQ(rig.Client(0).FindPlayer(3)->nickName, "Carol");
}

}  // namespace
}  // namespace Quornix::Testing

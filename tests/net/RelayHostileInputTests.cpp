// Hostile peers against the relay: what one peer sends must not let it act for another, exhaust the
// relay's memory or flood its log.
#include <gtest/gtest.h>

#include <functional>
#include <set>

#include "platform/engine/core/Application.h"
#include "platform/net/ByteReader.h"
#include "platform/net/MessageCodec.h"
#include "platform/net/RelayServer.h"
#include "platform/net/ValueCodec.h"
#include "tests/fixtures/engine/LogLines.h"

namespace Quornix::Testing {

using namespace Net;

namespace {

// A relay in process with its clock in the test's hands and every packet it sends kept per peer.
struct RelayRig {
    std::int64_t nowMs = 0;
    std::vector<std::pair<PeerId, Bytes>> out;
    RelayServer relay{[this](PeerId to, Bytes&& b) { out.emplace_back(to, std::move(b)); },
                      [this] { return nowMs; }};

    void Send(PeerId from, const Bytes& packet) { relay.OnPacket(from, packet.data(), packet.size()); }
    void Send(PeerId from, const Message& m) { Send(from, MessageCodec::Encode(m, nullptr)); }
    void Greet(PeerId peer) {
        relay.OnConnect(peer);
        Send(peer, Msg::Hello{"0.6", "p" + std::to_string(peer)});
    }
    // Every message sent to `peer` so far, decoded.
    std::vector<Message> Received(PeerId peer) const {
        std::vector<Message> messages;
        for (const auto& [to, packet] : out)
            if (to == peer)
                for (auto& m : MessageCodec::Decode(packet, nullptr).messages)
                    messages.push_back(std::move(m));
        return messages;
    }
    // The view-id blocks granted to `peer`: on joining and on request.
    std::vector<std::int32_t> BlocksOf(PeerId peer) const {
        std::vector<std::int32_t> firsts;
        for (const auto& m : Received(peer)) {
            if (auto* joined = std::get_if<Msg::Joined>(&m); joined && joined->viewIdCount > 0)
                firsts.push_back(joined->firstViewId);
            if (auto* block = std::get_if<Msg::ViewIdBlock>(&m)) firsts.push_back(block->firstViewId);
        }
        return firsts;
    }
};

// Appends `count` copies of one message to a packet.
Bytes Repeated(const Message& m, std::size_t count, Bytes packet = {}) {
    for (std::size_t i = 0; i < count; ++i) MessageCodec::Append(packet, m, nullptr);
    return packet;
}

TEST(NetRelayHostile, ViewIdBlocksAreCappedPerPlayerAndNeverReachAnotherPlayers) {
    RelayRig rig;
    rig.Greet(1);
    rig.Greet(2);
    rig.Send(1, Msg::CreateRoom{"R", "L", {}, {}});
    rig.Send(2, Msg::JoinRoom{"R", {}});
    rig.Send(2, Repeated(Msg::RequestViewIds{}, RelayServer::MaxViewIdBlocksPerPlayer + 50));
    const auto greedy = rig.BlocksOf(2);
    EXPECT_EQ(greedy.size(), RelayServer::MaxViewIdBlocksPerPlayer);
    // The master still gets ids after the greedy player hit its cap, and they are its own.
    rig.Send(1, Msg::RequestViewIds{});
    const auto master = rig.BlocksOf(1);
    ASSERT_EQ(master.size(), 2u);
    std::set<std::int32_t> all(greedy.begin(), greedy.end());
    for (std::int32_t first : master) EXPECT_TRUE(all.insert(first).second) << "block " << first << " twice";
    for (std::int32_t first : all) EXPECT_GE(first, FirstDynamicViewId);

    // An instantiation in the master's block or in the scene range is refused; one in its own block passes.
    rig.out.clear();
    for (std::int32_t viewId : {master[1], master[0] + 5, FirstDynamicViewId - 1, 0})
        rig.Send(2, Msg::Instantiate{viewId, "Hero", {}, {1, 0, 0, 0}, 0, false, {}, 0});
    EXPECT_TRUE(rig.Received(1).empty());
    rig.Send(2, Msg::Instantiate{greedy.back() + 999, "Hero", {}, {1, 0, 0, 0}, 0, false, {}, 0});
    EXPECT_EQ(rig.Received(1).size(), 1u);
}

// Players that join, fill their share and leave, over and over, get the blocks the leavers gave back:
// the room's ids are never spent, and a block is never granted to two players at once.
TEST(NetRelayHostile, LeaversBlocksAreGrantedAgainSoALoopNeverSpendsTheIds) {
    RelayRig rig;
    rig.Greet(1);
    rig.Greet(2);
    rig.Send(1, Msg::CreateRoom{"R", "L", {}, {}});
    const Bytes join = MessageCodec::Encode(Msg::JoinRoom{"R", {}}, nullptr);
    const Bytes cycle = Repeated(
        Msg::LeaveRoom{}, 1, Repeated(Msg::RequestViewIds{}, RelayServer::MaxViewIdBlocksPerPlayer, join));
    const auto master = rig.BlocksOf(1);
    ASSERT_EQ(master.size(), 1u);
    Engine::Application app;
    Engine::Application::Scope scope(app);  // the refusals go to this log, not the test's output
    std::int32_t highest = 0;
    for (int round = 0; round < 2000; ++round) {
        rig.out.clear();
        rig.Send(2, cycle);
        const auto blocks = rig.BlocksOf(2);
        ASSERT_EQ(blocks.size(), RelayServer::MaxViewIdBlocksPerPlayer) << "round " << round;
        for (std::int32_t first : blocks) {
            ASSERT_NE(first, master[0]) << "the master's block granted again";
            ASSERT_LE(std::int64_t{first} + ViewIdBlockSize - 1, std::numeric_limits<std::int32_t>::max());
            highest = std::max(highest, first);
        }
    }
    EXPECT_LE(highest,
              FirstDynamicViewId + std::int32_t{RelayServer::MaxViewIdBlocksPerPlayer} * ViewIdBlockSize)
        << "the loop keeps to the first blocks";
    // A later joiner still gets ids, and the master's new block is none of the others'.
    rig.Greet(3);
    rig.out.clear();
    rig.Send(3, Msg::JoinRoom{"R", {}});
    EXPECT_EQ(rig.BlocksOf(3).size(), 1u);
}

// A leaver's objects that the room keeps hold their block: its ids are not granted to the next player.
TEST(NetRelayHostile, ABlockWithAKeptObjectIsNotGrantedAgain) {
    RelayRig rig;
    rig.Greet(1);
    rig.Greet(2);
    RoomOptions keep;
    keep.cleanupCacheOnLeave = false;
    rig.Send(1, Msg::CreateRoom{"R", "L", keep, {}});
    rig.Send(2, Msg::JoinRoom{"R", {}});
    const std::int32_t first = rig.BlocksOf(2).at(0);
    rig.Send(2, Msg::Instantiate{first + 3, "Hero", {}, {1, 0, 0, 0}, 0, false, {}, 0});
    rig.Send(2, Msg::LeaveRoom{});
    rig.out.clear();
    rig.Send(2, Msg::JoinRoom{"R", {}});
    ASSERT_EQ(rig.BlocksOf(2).size(), 1u);
    EXPECT_NE(rig.BlocksOf(2)[0], first);
}

// One player floods the room with what others must hold: objects, buffered calls, big buffered calls.
// Past each bound the rest is refused with one line per interval, the honest player's own objects and
// calls still go through, and a joiner gets the whole room state in packets within the limit.
TEST(NetRelayHostile, WhatOnePlayerMakesOthersHoldIsBounded) {
    struct Case {
        const char* what;
        std::function<Bytes(std::int32_t firstId)> flood;
        std::size_t reaching;  // messages of the flood that reach the others
        const char* line;
    };
    const auto heroes = [](std::int32_t firstId, std::size_t count) {
        Bytes packet;
        for (std::size_t i = 0; i < count; ++i)
            MessageCodec::Append(
                packet,
                Msg::Instantiate{
                    firstId + static_cast<std::int32_t>(i), "Hero", {}, {1, 0, 0, 0}, 0, false, {}, 0},
                nullptr);
        return packet;
    };
    const auto calls = [](std::int32_t viewId, std::size_t count, std::size_t bytes) {
        Msg::Rpc call{viewId, "Mark", static_cast<std::uint8_t>(Msg::RpcTargetWire::Others),
                      0,      true,   {Value(std::string(bytes, 'x'))},
                      0};
        return Repeated(call, count);
    };
    const std::size_t bigCall = 200 * 1024;
    const std::size_t bigReaching = RelayServer::MaxBufferedBytesPerPlayer / (bigCall + 64);
    const Case cases[] = {
        {"an instantiation flood", [&](std::int32_t id) { return heroes(id, 900); },
         RelayServer::MaxObjectsPerPlayer, "objects already"},
        {"small buffered calls", [&](std::int32_t id) { return calls(id, 3000, 8); },
         RelayServer::MaxBufferedCallsPerPlayer, "too many buffered calls"},
        {"big buffered calls", [&](std::int32_t id) { return calls(id, 15, bigCall); }, bigReaching,
         "bytes' bound"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        RelayRig rig;
        Engine::Application app;
        Engine::Application::Scope scope(app);
        app.GetLog().StartCapture();
        rig.Greet(1);
        rig.Greet(2);
        rig.Send(1, Msg::CreateRoom{"R", "L", {}, {}});
        rig.Send(2, Msg::JoinRoom{"R", {}});
        const std::int32_t hostile = rig.BlocksOf(2).at(0);
        const std::int32_t honest = rig.BlocksOf(1).at(0);
        rig.out.clear();
        rig.Send(2, c.flood(hostile));
        EXPECT_EQ(rig.Received(1).size(), c.reaching);
        EXPECT_EQ(LogCount(app, c.line), 1) << "one line however long the flood";
        // The honest player is not held back by the other's flood.
        rig.out.clear();
        rig.Send(1, heroes(honest, 1));
        rig.Send(1, calls(honest, 1, 8));
        EXPECT_EQ(rig.Received(2).size(), 2u);
        // A joiner gets Joined and every kept message, in packets within the limit.
        rig.Greet(3);
        rig.out.clear();
        rig.Send(3, Msg::JoinRoom{"R", {}});
        std::size_t kept = 0;
        bool joined = false;
        for (const auto& [to, packet] : rig.out) {
            if (to != 3) continue;
            EXPECT_LE(packet.size(), MessageCodec::MaxPacketSize);
            for (const auto& m : MessageCodec::Decode(packet, nullptr).messages) {
                if (std::holds_alternative<Msg::Joined>(m))
                    joined = std::get<Msg::Joined>(m).viewIdCount > 0;
                else
                    ++kept;
            }
        }
        EXPECT_TRUE(joined) << "joined with its ids";
        EXPECT_EQ(kept, c.reaching + 2);
        // Later in the same interval nothing more is written; after it, one line with the count.
        rig.Send(2, c.flood(hostile + 950));
        EXPECT_EQ(LogCount(app, c.line), 1);
        rig.nowMs += static_cast<std::int64_t>(RelayServer::BoundLineInterval * 1000);
        rig.Send(2, c.flood(hostile + 950));
        EXPECT_EQ(LogCount(app, c.line), 2);
        EXPECT_EQ(LogCount(app, "more like it"), 1);
    }
}

// The room's own bound holds across players, and a joiner gets a state bigger than one packet over
// several, each within the limit.
TEST(NetRelayHostile, TheRoomsBufferIsBoundedAcrossPlayersAndSplitForAJoiner) {
    RelayRig rig;
    Engine::Application app;
    Engine::Application::Scope scope(app);
    rig.Greet(1);
    rig.Send(1, Msg::CreateRoom{"R", "L", {}, {}});
    for (PeerId p = 2; p <= 10; ++p) {
        rig.Greet(p);
        rig.Send(p, Msg::JoinRoom{"R", {}});
        const std::int32_t view = rig.BlocksOf(p).at(0);
        Msg::Rpc call{view, "Mark", static_cast<std::uint8_t>(Msg::RpcTargetWire::Others),
                      0,    true,   {Value(std::string(250 * 1024, 'x'))},
                      0};
        rig.Send(p, Repeated(call, 5));
    }
    rig.Greet(11);
    rig.out.clear();
    rig.Send(11, Msg::JoinRoom{"R", {}});
    std::size_t bytes = 0;
    std::size_t packets = 0;
    for (const auto& [to, packet] : rig.out)
        if (to == 11) {
            ++packets;
            bytes += packet.size();
            EXPECT_LE(packet.size(), MessageCodec::MaxPacketSize);
        }
    EXPECT_LE(bytes, RelayServer::MaxBufferedBytesPerRoom + 64 * 1024);
    EXPECT_GE(bytes, RelayServer::MaxBufferedBytesPerRoom - 300 * 1024) << "the room's share is used";
    EXPECT_GE(packets, 2u);
    EXPECT_EQ(rig.Received(11).size(), 1 + RelayServer::MaxBufferedBytesPerRoom / (250 * 1024 + 64))
        << "Joined and the calls within the room's bound";
}

TEST(NetRelayHostile, MessagesBeforeTheGreetingAreRefusedUndecoded) {
    RelayRig rig;
    Engine::Application app;
    Engine::Application::Scope scope(app);
    app.GetLog().StartCapture();
    rig.relay.OnConnect(1);
    // A table that claims more entries than the rest of the message holds, many times over.
    ByteWriter w;
    w.Text("R");
    w.Text("L");
    w.U32(0xFFFFFFFF);
    const Bytes body = w.Take();
    Bytes packet{MessageCodec::ProtocolVersion};
    while (packet.size() + body.size() + 5 < MessageCodec::MaxPacketSize) {
        packet.push_back(static_cast<std::uint8_t>(MessageCodec::KindOf<Msg::CreateRoom>()));
        ByteWriter(packet).U32(static_cast<std::uint32_t>(body.size()));
        packet.insert(packet.end(), body.begin(), body.end());
    }
    rig.Send(1, packet);
    EXPECT_GT(rig.relay.GetStats().droppedMessages, 100000u);
    EXPECT_EQ(LogCount(app, "undecodable"), 0) << "a refused kind is never decoded";
    EXPECT_GT(LogCount(app, "before the greeting"), 0);
    rig.Send(1, Msg::Hello{"0.6", "a"});
    EXPECT_EQ(rig.Received(1).size(), 1u) << "the peer is still served";
}

TEST(NetRelayHostile, CountsAreBoundedByTheBytesAndTheListCap) {
    struct Case {
        const char* what;
        std::uint32_t count;
        std::size_t nulls;  // values actually present
        bool decodes;
    };
    const Case cases[] = {
        {"a full list", ValueCodec::MaxListCount, ValueCodec::MaxListCount, true},
        {"a list over the cap", ValueCodec::MaxListCount + 1, ValueCodec::MaxListCount + 1, false},
        {"a count the bytes cannot hold", 1000000, 10, false},
        {"the largest count", 0xFFFFFFFF, 100, false},
    };
    for (const auto& c : cases) {
        ByteWriter w;
        w.U32(c.count);
        for (std::size_t i = 0; i < c.nulls; ++i) w.U8(static_cast<std::uint8_t>(ValueType::Null));
        const Bytes bytes = w.Take();
        ByteReader in(bytes);
        EXPECT_EQ(ValueCodec::ReadArray(in, nullptr).has_value(), c.decodes) << c.what;
    }
    // A message over the size cap is dropped; the packet's other messages still arrive.
    Msg::Rpc big{1000, "Big", 0, 0, false, {Value(std::string(MessageCodec::MaxMessageSize, 'x'))}, 0};
    Bytes packet = MessageCodec::Encode(big, nullptr);
    MessageCodec::Append(packet, Msg::Ping{7}, nullptr);
    auto decoded = MessageCodec::Decode(packet, nullptr);
    ASSERT_EQ(decoded.messages.size(), 1u);
    EXPECT_TRUE(std::holds_alternative<Msg::Ping>(decoded.messages[0]));
    ASSERT_EQ(decoded.errors.size(), 1u);
    EXPECT_NE(decoded.errors[0].find("too large"), std::string::npos);
}

TEST(NetRelayHostile, RefusalsAreLoggedAtAMeasuredRate) {
    RelayRig rig;
    Engine::Application app;
    Engine::Application::Scope scope(app);
    app.GetLog().StartCapture();
    rig.Greet(1);
    const std::size_t bad = 100000;
    rig.Send(1, Repeated(Msg::Destroy{5, 0}, bad));  // outside a room, every one refused
    EXPECT_EQ(rig.relay.GetStats().droppedMessages, bad);
    EXPECT_EQ(LogCount(app, "outside a room"), RelayServer::RefusalLinesPerSecond);
    rig.nowMs += 1000;
    rig.Send(1, Msg::Destroy{5, 0});
    EXPECT_EQ(LogCount(app, std::to_string(bad - RelayServer::RefusalLinesPerSecond) + " more refusals"), 1);
    EXPECT_EQ(LogCount(app, "outside a room"), RelayServer::RefusalLinesPerSecond + 1);
}

}  // namespace
}  // namespace Quornix::Testing

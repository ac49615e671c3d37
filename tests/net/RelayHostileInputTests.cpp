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
    // Peer 1 makes room "R", peer 2 joins it.
    void RoomOfTwo() {
        Greet(1);
        Greet(2);
        Send(1, Msg::CreateRoom{"R", "L", {}, {}});
        Send(2, Msg::JoinRoom{"R", {}});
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

// An application whose log keeps the relay's lines for the test to count.
struct CapturedLog {
    Engine::Application app;
    Engine::Application::Scope scope{app};
    CapturedLog() { app.GetLog().StartCapture(); }
};

// Appends `count` copies of one message to a packet.
Bytes Repeated(const Message& m, std::size_t count, Bytes packet = {}) {
    for (std::size_t i = 0; i < count; ++i) MessageCodec::Append(packet, m, nullptr);
    return packet;
}

TEST(NetRelayHostile, ViewIdBlocksAreCappedPerPlayerAndNeverReachAnotherPlayers) {
    RelayRig rig;
    rig.RoomOfTwo();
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
        CapturedLog log;
        Engine::Application& app = log.app;
        rig.RoomOfTwo();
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
    CapturedLog log;
    Engine::Application& app = log.app;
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

// A value list of every kind, custom values as the relay sees them (their code and bytes).
ValueArray EveryKind() {
    CustomValue custom;
    custom.code = 'b';
    custom.bytes = {1, 2, 3, 4, 5};
    return ValueArray{Value(nullptr),
                      Value(true),
                      Value(std::uint8_t{7}),
                      Value(std::int16_t{-3}),
                      Value(std::int32_t{40000}),
                      Value(std::int64_t{1} << 40),
                      Value(2.5f),
                      Value(0.125),
                      Value(std::string(40, 't')),
                      Value(glm::vec2(1, 2)),
                      Value(glm::vec3(1, 2, 3)),
                      Value(glm::quat(1, 0, 0, 0)),
                      Value(ValueArray{Value(1), Value(ValueArray{Value("deep")})}),
                      Value(StringArray{"a", "bc"}),
                      Value(std::move(custom))};
}

// The relay checks the value lists it passes on without reading them: it goes past what a client reads,
// refuses what a client refuses, and stops where a client stops.
TEST(NetRelayHostile, APassedOnListIsRefusedWhereAClientWouldRefuseIt) {
    const auto list = [](const std::function<void(ByteWriter&)>& values) {
        ByteWriter w;
        values(w);
        return w.Take();
    };
    // A list of one value: its tag, then `rest` as it stands.
    const auto one = [](ValueType tag, std::initializer_list<std::uint8_t> rest) {
        Bytes b{0, 0, 0, 1, static_cast<std::uint8_t>(tag)};
        b.insert(b.end(), rest);
        return b;
    };
    const auto nested = [](int levels) {
        Value v(1);
        for (int i = 0; i < levels; ++i) v = Value(ValueArray{v});
        Bytes b;
        ByteWriter w(b);
        ValueCodec::WriteArray(w, ValueArray{v}, nullptr);
        return b;
    };
    struct Case {
        const char* what;
        Bytes bytes;
        bool accepted;
    };
    const Case cases[] = {
        {"every kind", list([](ByteWriter& w) { ValueCodec::WriteArray(w, EveryKind(), nullptr); }), true},
        {"an empty list", list([](ByteWriter& w) { w.U32(0); }), true},
        {"arrays as deep as allowed", nested(ValueCodec::MaxDepth), true},
        {"arrays one deeper", nested(ValueCodec::MaxDepth + 1), false},
        {"a truth of 2", one(ValueType::Bool, {2}), false},
        {"an unknown tag", one(ValueType{15}, {}), false},
        {"a text past the end", one(ValueType::String, {0, 0, 0, 100, 'a'}), false},
        {"a quaternion cut short", one(ValueType::Quaternion, {0, 0, 0, 0}), false},
        {"a text list longer than its bytes", one(ValueType::StringArray, {0, 0, 3, 0xE8, 0, 0, 0, 0}),
         false},
        {"a custom value cut short", one(ValueType::Custom, {'b', 0, 0, 0, 50, 0}), false},
        {"a count over the cap", list([](ByteWriter& w) {
             w.U32(ValueCodec::MaxListCount + 1);
             for (std::uint32_t i = 0; i <= ValueCodec::MaxListCount; ++i) w.U8(0);
         }),
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Bytes bytes = c.bytes;
        bytes.push_back(0xEE);  // what follows the list in its message
        ByteReader read(bytes);
        ByteReader skip(bytes);
        ValueArray values;
        EXPECT_EQ(ValueCodec::ReadArrayInto(read, nullptr, values), c.accepted);
        EXPECT_EQ(ValueCodec::SkipArray(skip), c.accepted);
        if (c.accepted) {
            EXPECT_EQ(skip.Here(), read.Here());
            EXPECT_EQ(skip.Remaining(), 1u);
        }
    }
}

// Calls, instantiations and streams reach the others with the values they were sent with, whatever
// kinds those are; one with a broken list is dropped and the packet's others still arrive.
TEST(NetRelayHostile, ValueListsArePassedOnAsSentAndABrokenOneIsDropped) {
    RelayRig rig;
    CapturedLog log;
    Engine::Application& app = log.app;
    rig.RoomOfTwo();
    const std::int32_t viewId = rig.BlocksOf(2).at(0);
    const ValueArray values = EveryKind();
    const auto others = static_cast<std::uint8_t>(Msg::RpcTargetWire::Others);

    Bytes broken =
        MessageCodec::Encode(Msg::Rpc{viewId, "Broken", others, 0, false, {Value(true)}, 0, 0}, nullptr);
    // The truth's byte sits before the sender (4 bytes) and the time (8 bytes) at the body's end.
    broken[broken.size() - 13] = 2;
    Bytes packet;
    MessageCodec::Append(packet, Msg::Instantiate{viewId, "Shot", {}, {1, 0, 0, 0}, 0, false, values, 0},
                         nullptr);
    MessageCodec::Append(packet, Msg::Rpc{viewId, "Mark", others, 0, true, values, 0, 0}, nullptr);
    packet.insert(packet.end(), broken.begin() + 1, broken.end());
    MessageCodec::Append(packet, Msg::Stream{viewId, values, 0, 0}, nullptr);
    rig.out.clear();
    const std::uint64_t droppedBefore = rig.relay.GetStats().droppedMessages;
    rig.Send(2, packet);

    const std::int32_t actor = 2;
    int heard = 0;
    for (const auto& m : rig.Received(1)) {
        if (const auto* made = std::get_if<Msg::Instantiate>(&m)) {
            EXPECT_EQ(made->data, values);
            EXPECT_EQ(made->sender, actor);
            ++heard;
        } else if (const auto* call = std::get_if<Msg::Rpc>(&m)) {
            EXPECT_EQ(call->method, "Mark");
            EXPECT_EQ(call->arguments, values);
            EXPECT_EQ(call->sender, actor);
            ++heard;
        } else if (const auto* stream = std::get_if<Msg::Stream>(&m)) {
            EXPECT_EQ(stream->values, values);
            EXPECT_EQ(stream->sender, actor);
            ++heard;
        }
    }
    EXPECT_EQ(heard, 3);
    EXPECT_EQ(rig.relay.GetStats().droppedMessages, droppedBefore + 1);
    EXPECT_EQ(LogCount(app, "undecodable message Rpc"), 1);

    // A joiner gets the instantiation and the buffered call from the room's buffer, their lists whole.
    rig.Greet(3);
    rig.Send(3, Msg::JoinRoom{"R", {}});
    int replayed = 0;
    for (const auto& m : rig.Received(3)) {
        if (const auto* made = std::get_if<Msg::Instantiate>(&m)) replayed += made->data == values;
        if (const auto* call = std::get_if<Msg::Rpc>(&m)) replayed += call->arguments == values;
    }
    EXPECT_EQ(replayed, 2);
}

TEST(NetRelayHostile, RefusalsAreLoggedAtAMeasuredRate) {
    RelayRig rig;
    CapturedLog log;
    Engine::Application& app = log.app;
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

// Hostile peers against the relay: what one peer sends must not let it act for another, exhaust the
// relay's memory or flood its log.
#include <gtest/gtest.h>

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

// Players that join, fill their share and leave, over and over, run the room's ids out: the grants stop
// at the top of the id range instead of wrapping into the ids below.
TEST(NetRelayHostile, ViewIdCounterStopsAtTheTopInsteadOfWrapping) {
    RelayRig rig;
    rig.Greet(1);
    rig.Greet(2);
    rig.Send(1, Msg::CreateRoom{"R", "L", {}, {}});
    const Bytes join = MessageCodec::Encode(Msg::JoinRoom{"R", {}}, nullptr);
    const Bytes cycle = Repeated(
        Msg::LeaveRoom{}, 1, Repeated(Msg::RequestViewIds{}, RelayServer::MaxViewIdBlocksPerPlayer, join));
    std::int64_t last = 0;
    std::size_t grants = 0;
    bool ranOut = false;
    Engine::Application app;
    Engine::Application::Scope scope(app);  // the refusals go to this log, not the test's output
    for (int round = 0; round < 10000 && !ranOut; ++round) {
        rig.out.clear();
        rig.Send(2, cycle);
        const auto blocks = rig.BlocksOf(2);
        for (std::int32_t first : blocks) {
            ASSERT_GT(first, last) << "the counter went back";
            ASSERT_LE(std::int64_t{first} + ViewIdBlockSize - 1, std::numeric_limits<std::int32_t>::max());
            last = first;
        }
        grants += blocks.size();
        ranOut = blocks.size() < RelayServer::MaxViewIdBlocksPerPlayer;
    }
    EXPECT_TRUE(ranOut);
    EXPECT_EQ(grants + 1, (std::int64_t{std::numeric_limits<std::int32_t>::max()} - FirstDynamicViewId + 1) /
                              ViewIdBlockSize);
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

// A hostile peer in an escort room's join window, speaking the wire protocol itself: it spends view ids,
// loops leaving and joining, floods the room with heroes and with buffered calls. The honest players of
// the game's own composition still meet, get their ids and their heroes, and hold a bounded room.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/net/MessageCodec.h"
#include "tests/fixtures/engine/LogLines.h"
#include "tests/fixtures/game/EscortRoom.h"

namespace Quornix::Testing {
namespace {

// A peer with its own link to the relay that sends whatever it likes.
class HostilePeer {
public:
    explicit HostilePeer(Net::InProcessNetwork& hub) : link(hub.CreateLink([] { return std::int64_t{0}; })) {
        link->Open();
        Say(Net::Msg::Hello{"0.6", "hostile"});
    }
    void Say(const Net::Message& m, int times = 1) {
        Net::Bytes packet;
        for (int i = 0; i < times; ++i) {
            // Within the packet limit, as a real peer's link would send them.
            if (packet.size() > Net::MessageCodec::MaxPacketSize - 300 * 1024)
                link->Send(std::exchange(packet, {}));
            Net::MessageCodec::Append(packet, m, nullptr);
        }
        if (!packet.empty()) link->Send(std::move(packet));
    }
    // Reads what arrived: the view-id blocks it holds now.
    void Read() {
        std::vector<Net::TransportEvent> events;
        link->Poll(events);
        for (const auto& event : events)
            for (const auto& m : Net::MessageCodec::Decode(event.data, nullptr).messages) {
                if (const auto* joined = std::get_if<Net::Msg::Joined>(&m)) {
                    actor = joined->localActor;
                    blocks.clear();
                    if (joined->viewIdCount > 0) blocks.push_back(joined->firstViewId);
                }
                if (const auto* block = std::get_if<Net::Msg::ViewIdBlock>(&m))
                    blocks.push_back(block->firstViewId);
            }
    }
    std::vector<std::int32_t> blocks;
    std::int32_t actor = 0;

private:
    std::unique_ptr<Net::Transport> link;
};

// The log's lines by their first words, most common first, for a failure message.
std::string Kinds(const std::vector<std::string>& lines) {
    std::map<std::string, int> counts;
    for (const auto& line : lines) ++counts[line.substr(0, 48)];
    std::vector<std::pair<int, std::string>> sorted;
    for (const auto& [text, n] : counts) sorted.emplace_back(n, text);
    std::sort(sorted.rbegin(), sorted.rend());
    std::string out;
    for (std::size_t i = 0; i < sorted.size() && i < 8; ++i)
        out += std::to_string(sorted[i].first) + " x " + sorted[i].second + "\n";
    return out;
}

// The networked objects client i holds for `owner`.
std::size_t ViewsOf(EscortRoom& room, int i, std::int32_t owner) {
    return room.On(i, [&] {
        std::size_t count = 0;
        for (auto* view : Engine::GameObject::FindObjectsOfType<Net::NetworkView>())
            if (!view->IsSceneView() && view->OwnerActorNumber() == owner) ++count;
        return count;
    });
}

TEST(RelayFlood, AHostilePeerInTheJoinWindowCannotStarveTheRoom) {
    EscortRoom room(2);
    ASSERT_TRUE(room.Join(0, 1000));
    for (int f = 0; f < 400 && !room.On(0, [] { return Battle::LevelController::Instance() != nullptr; });
         ++f)
        room.rig.Step();
    const Net::Room* joined = room.rig.Client(0).CurrentRoom();
    ASSERT_NE(joined, nullptr);
    const std::string roomName = joined->name;
    const std::size_t linesBefore = LogLines(room.rig.App(0)).size();

    HostilePeer hostile(room.rig.Hub());
    const Net::Message join = Net::Msg::JoinRoom{roomName, {}};
    // Leaving and joining over and over, each time taking every block it may hold.
    for (int round = 0; round < 40; ++round) {
        hostile.Say(join);
        hostile.Say(Net::Msg::RequestViewIds{}, Net::RelayServer::MaxViewIdBlocksPerPlayer + 10);
        hostile.Say(Net::Msg::LeaveRoom{});
    }
    hostile.Say(join);
    hostile.Say(Net::Msg::RequestViewIds{}, Net::RelayServer::MaxViewIdBlocksPerPlayer + 10);
    room.rig.Step(2);
    hostile.Read();
    ASSERT_EQ(hostile.blocks.size(), Net::RelayServer::MaxViewIdBlocksPerPlayer);
    // 3,000 heroes over its blocks.
    for (int k = 0; k < 3000; ++k) {
        const std::int32_t id = hostile.blocks[static_cast<std::size_t>(k % 256)] + k / 256;
        hostile.Say(Net::Msg::Instantiate{id, "Heroes/Hero", {0, 0, 0}, {1, 0, 0, 0}, 0, false, {}, 0});
    }
    room.rig.Step(2);
    // Buffered calls: 5 MB of big ones and thousands of small ones, for views that do and do not exist.
    const auto call = [](std::int32_t view, std::size_t bytes) {
        return Net::Msg::Rpc{view, "NoSuchMethod", static_cast<std::uint8_t>(Net::Msg::RpcTargetWire::Others),
                             0,    true,           {Net::Value(std::string(bytes, 'x'))},
                             0};
    };
    hostile.Say(call(hostile.blocks[0], 250 * 1000), 20);
    hostile.Say(call(hostile.blocks[0], 8), 5000);
    hostile.Say(call(hostile.blocks[0] + 999, 8), 5000);
    room.rig.Step(4);

    // The honest client holds at most the hostile's share of objects and a throttled log.
    EXPECT_LE(ViewsOf(room, 0, hostile.actor), Net::RelayServer::MaxObjectsPerPlayer);
    EXPECT_GT(ViewsOf(room, 0, hostile.actor), 0u) << "the hostile's first heroes are in play";
    // A few lines for each object let through (a hero made without its data says so), none per message:
    // the 3,000 heroes and 10,000 calls sent would be tens of thousands.
    const auto lines = LogLines(room.rig.App(0));
    EXPECT_LE(lines.size() - linesBefore, 8 * Net::RelayServer::MaxObjectsPerPlayer + 100) << Kinds(lines);
    EXPECT_LE(LogCount(room.rig.App(0), "NoSuchMethod"), 3);
    EXPECT_GT(room.rig.Hub().Relay().GetStats().overBound, 0u);

    // A later joiner gets into the room with its ids, and both honest players get their heroes.
    ASSERT_TRUE(room.Join(1, 1000));
    for (int f = 0; f < 400 && !room.On(1, [] { return Battle::LevelController::Instance() != nullptr; });
         ++f)
        room.rig.Step();
    ASSERT_TRUE(room.rig.Client(1).InRoom());
    EXPECT_EQ(room.rig.Client(1).CurrentRoom()->name, roomName);
    EXPECT_LE(ViewsOf(room, 1, hostile.actor), Net::RelayServer::MaxObjectsPerPlayer);
    EXPECT_LE(LogCount(room.rig.App(1), "NoSuchMethod"), 3);
    for (int f = 0; f < 1200 && !room.AllStarted(); ++f) room.rig.Step();
    ASSERT_TRUE(room.AllStarted());
    room.SpawnHeroes();
    ASSERT_NE(room.LocalHero(0), nullptr);
    ASSERT_NE(room.LocalHero(1), nullptr);
    const std::int32_t joinerHero =
        room.On(1, [&] { return room.LocalHero(1)->GetComponent<Net::NetworkView>()->ViewId(); });
    EXPECT_NE(room.On(0, [&] { return Net::Network::Of(room.rig.App(0)).FindView(joinerHero); }), nullptr)
        << "the joiner's hero reaches the first player";
}

}  // namespace
}  // namespace Quornix::Testing

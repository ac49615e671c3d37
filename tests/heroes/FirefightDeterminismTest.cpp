#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cstdio>
#include <string>
#include <variant>
#include <vector>

#include "platform/net/MessageCodec.h"
#include "tests/fixtures/battle/Firefight.h"

namespace Quornix::Testing {

using namespace Heroes;

namespace {

// Four seconds of the fight over links that delay, reorder nothing and lose packets; heroes weak
// enough that some fall.
constexpr int Frames = 4 * 60;
constexpr float Health = 120;

RoomRigOptions Seeded(std::uint64_t seed) {
    Net::LinkConditions link;
    link.latencyMs = 20;
    link.jitterMs = 15;
    link.lossRate = 0.05;
    link.retransmitMs = 40;
    return Firefight::Rig(seed, link);
}

std::string Hex(const std::uint8_t* data, std::size_t size) {
    static constexpr char digits[] = "0123456789abcdef";
    std::string out;
    out.reserve(size * 2);
    for (std::size_t i = 0; i < size; ++i) {
        out.push_back(digits[data[i] >> 4]);
        out.push_back(digits[data[i] & 15]);
    }
    return out;
}

std::string Bits(float v) {
    char text[12];
    std::snprintf(text, sizeof text, "%08x", std::bit_cast<std::uint32_t>(v));
    return text;
}

// One line per packet a client took off its link and per networked object it holds, frame by frame and
// client by client; floats as their bits.
struct Trace {
    std::vector<std::string> lines;
    int deaths = 0;
    int remoteCalls = 0;
};

// The packet's messages by kind, each remote call with its method, then the packet's bytes.
std::string Packet(const Net::Bytes& packet, const Net::CustomTypes& types) {
    std::string line;
    for (const auto& message : Net::MessageCodec::Decode(packet, &types).messages) {
        line += Net::MessageCodec::KindName(message.index());
        if (const auto* rpc = std::get_if<Net::Msg::Rpc>(&message))
            line += "(" + rpc->method + " view " + std::to_string(rpc->viewId) + ")";
        line += ' ';
    }
    return line + Hex(packet.data(), packet.size());
}

void Record(Trace& trace, const std::string& at) {
    std::vector<Net::NetworkView*> views = Engine::GameObject::FindObjectsOfType<Net::NetworkView>();
    std::sort(views.begin(), views.end(), [](auto* a, auto* b) { return a->ViewId() < b->ViewId(); });
    for (auto* view : views) {
        const Engine::Transform* t = view->transform();
        const Engine::Vector3 p = t->Position();
        const Engine::Quaternion r = t->Rotation();
        std::string line = at + " view " + std::to_string(view->ViewId()) + " at " + Bits(p.x) + Bits(p.y) +
                           Bits(p.z) + " turn " + Bits(r.w) + Bits(r.x) + Bits(r.y) + Bits(r.z);
        if (auto* life = view->GetComponent<DamageHandler>()) {
            line += " health " + Bits(life->HealthCurrent()) + (life->IsDead() ? " dead" : "");
            if (life->IsDead()) ++trace.deaths;
        }
        trace.lines.push_back(std::move(line));
    }
    std::string players = at + " players";
    for (const auto& player : Battle::LevelModeControllerAbstract::Instance()->GetPlayers())
        players += ' ' + std::to_string(player.ID);
    trace.lines.push_back(std::move(players));
}

Trace Fight(std::uint64_t seed) {
    Firefight fight(Health, Seeded(seed));
    RoomRig& room = fight.clients;
    Trace trace;
    std::string at;
    int client = 0;
    room.Hub().SetReceiveTap([&](Net::PeerId peer, const Net::Bytes& packet) {
        const std::string line = Packet(packet, room.Client(client).Types());
        trace.remoteCalls += line.find("Rpc(") != std::string::npos;
        trace.lines.push_back(at + " peer " + std::to_string(peer) + " in " + line);
    });
    for (int frame = 0; frame < Frames; ++frame)
        for (client = 0; client < Firefight::Clients; ++client) {
            at = "frame " + std::to_string(frame) + " client " + std::to_string(client);
            Engine::Application& app = room.App(client);
            app.Step(Firefight::Frame);
            Engine::Application::Scope scope(app);
            Record(trace, at);
        }
    room.Hub().SetReceiveTap({});
    return trace;
}

// The first line where two traces part, with its neighbours, or empty when they are the same.
std::string FirstDifference(const Trace& a, const Trace& b) {
    const std::size_t n = std::min(a.lines.size(), b.lines.size());
    std::size_t i = 0;
    while (i < n && a.lines[i] == b.lines[i]) ++i;
    if (i == n && a.lines.size() == b.lines.size()) return {};
    std::string out = "line " + std::to_string(i) + " of " + std::to_string(a.lines.size()) + " / " +
                      std::to_string(b.lines.size()) + "\n";
    if (i > 0) out += "  both: " + a.lines[i - 1] + "\n";
    out += "  first: " + (i < a.lines.size() ? a.lines[i] : "(end)") + "\n";
    out += "  second: " + (i < b.lines.size() ? b.lines[i] : "(end)") + "\n";
    return out;
}

TEST(FirefightDeterminism, OneSeedReplaysTheSameFightBitForBit) {
    const Trace first = Fight(1);
    const Trace other = Fight(2);  // between the two, so nothing of one run carries into the next
    const Trace second = Fight(1);

    // The fight is a fight: calls cross, heroes lose health and some fall.
    EXPECT_GT(first.remoteCalls, 100);
    EXPECT_GT(first.deaths, 0);

    EXPECT_EQ(FirstDifference(first, second), "");
    EXPECT_NE(FirstDifference(first, other), "") << "another seed should play another fight";
}

}  // namespace
}  // namespace Quornix::Testing

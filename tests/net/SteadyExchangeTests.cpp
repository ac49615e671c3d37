// A steady exchange of declared calls and state streams allocates nothing once every kind of it has gone
// round once: the senders, the relay and the receivers all reuse what they kept. The calls take turns on
// each view, so the same argument places carry a custom value, a number and a text by turns. Counted on
// this thread, where every client and the in-process relay run.
#include <gtest/gtest.h>

#include <any>
#include <array>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/engine/core/GameObject.h"
#include "platform/engine/core/Resources.h"
#include "platform/net/ByteReader.h"
#include "platform/net/MessageCodec.h"
#include "platform/net/NetworkView.h"
#include "platform/net/PayloadDecl.h"
#include "tests/fixtures/engine/CountingAllocator.h"
#include "tests/fixtures/room/RoomRig.h"

namespace Quornix::Testing {

using namespace Net;

namespace {

constexpr const char* Hero = "Test/SteadyHero";
constexpr int Clients = 3;

// Too big for std::any to hold in place, as the game's hero record is.
struct Badge {
    static constexpr std::uint8_t NetworkTypeCode = 'b';
    std::int16_t player = 0;
    std::int32_t team = 0;
    std::int32_t view = 0;
    std::int32_t actor = 0;
};

void AppendBadge(const Badge& b, ByteWriter& out) {
    out.I16(b.player);
    out.I32(b.team);
    out.I32(b.view);
    out.I32(b.actor);
}

std::optional<Badge> ReadBadge(const Bytes& bytes) {
    ByteReader in(bytes);
    Badge b;
    if (!in.I16(b.player) || !in.I32(b.team) || !in.I32(b.view) || !in.I32(b.actor) || !in.AtEnd())
        return std::nullopt;
    return b;
}

constexpr RpcDecl HitCall{"HitFromWeaponRPC", RpcSender::Anyone, RpcArg<Badge>{}, RpcArg<float>{}};
constexpr RpcDecl AimCall{"AimRPC", RpcSender::ViewOwner, RpcArg<std::int32_t>{}};
constexpr RpcDecl EmoteCall{"PlayEmoteOnHeroRPC", RpcSender::Anyone, RpcArg<std::string>{},
                            RpcArg<std::optional<std::int32_t>>{}};
constexpr StreamDecl PlaceStream{"place", RpcSender::ViewOwner, RpcArg<glm::vec3>{}, RpcArg<glm::quat>{}};

const std::array<std::string, 3> Emotes = {"wave at the whole arena", "cheer", "dance until the round ends"};

// Counts what it receives; its owner streams where it is.
class Chatter : public Engine::Component {
public:
    int hits = 0, aims = 0, emotes = 0, places = 0;
    std::int32_t lastView = 0;
    std::size_t lastEmote = 0;
    float step = 0;

protected:
    void Awake() override {
        auto* view = GetComponent<NetworkView>();
        view->On(this, HitCall, [this](const Badge& from, float) {
            ++hits;
            lastView = from.view;
        });
        view->On(this, AimCall, [this](std::int32_t) { ++aims; });
        view->On(this, EmoteCall, [this](const std::string& name, const std::optional<std::int32_t>&) {
            ++emotes;
            lastEmote = name.size();
        });
        view->Observe(
            this, PlaceStream, [this] { return std::tuple(glm::vec3(step, 0, 1), glm::quat(1, 0, 0, 0)); },
            [this](const glm::vec3&, const glm::quat&) { ++places; });
    }
    bool WantsFrameCalls() const override { return false; }
};

class SteadyExchange : public ::testing::Test {
protected:
    void SetUp() override {
        for (int i = 0; i < Clients; ++i) {
            rig.App(i).GetResources().RegisterTemplate(Hero, [](Engine::GameObject& g) {
                g.AddComponent<NetworkView>();
                g.AddComponent<Chatter>();
            });
            rig.Client(i).Types().Register<Badge>(Badge::NetworkTypeCode, &AppendBadge, &ReadBadge);
        }
        ASSERT_TRUE(rig.Room(Clients));
        for (int i = 0; i < Clients; ++i)
            heroes[i] = rig.On(i, [&] {
                return Network::Of(rig.App(i))
                    .Instantiate(Hero, {}, glm::quat(1, 0, 0, 0))
                    ->GetComponent<NetworkView>();
            });
        rig.Settle();
    }

    // One frame of every client, each owner's hero calling the others' in turn.
    void Frame(int frame) {
        for (int i = 0; i < Clients; ++i) {
            rig.On(i, [&] {
                NetworkView* mine = heroes[i];
                mine->GetComponent<Chatter>()->step += 0.1f;
                const Badge badge{static_cast<std::int16_t>(i), i % 2, mine->ViewId(), i + 1};
                mine->Send(AimCall, RpcTarget::All, frame);
                mine->Send(HitCall, RpcTarget::Others, badge, 2.5f);
                const auto& emote = Emotes[static_cast<std::size_t>(frame + i) % Emotes.size()];
                mine->Send(EmoteCall, RpcTarget::All, emote,
                           frame % 2 ? std::optional<std::int32_t>(frame) : std::nullopt);
                return 0;
            });
        }
        rig.Step();
    }

    Chatter& Seen(int client, int owner) {
        return *rig.On(client, [&] {
            return Network::Of(rig.App(client)).FindView(heroes[owner]->ViewId())->GetComponent<Chatter>();
        });
    }

    RoomRig rig{Clients};
    std::array<NetworkView*, Clients> heroes{};
};

TEST_F(SteadyExchange, CallsAndStreamsAllocateNothingOnceWarm) {
    int frame = 0;
    // Every kind of call and write has gone round, with every length of text.
    for (; frame < 60; ++frame) Frame(frame);
    const Chatter& heard = Seen(1, 0);
    const int hits = heard.hits, aims = heard.aims, emotes = heard.emotes, places = heard.places;
    const std::uint64_t allocations = ThreadAllocations();
    for (; frame < 300; ++frame) Frame(frame);
    EXPECT_EQ(ThreadAllocations() - allocations, 0u);

    // The exchange did go on: client 1 heard client 0's hero all along.
    EXPECT_GE(heard.hits - hits, 235);
    EXPECT_GE(heard.aims - aims, 235);
    EXPECT_GE(heard.emotes - emotes, 235);
    EXPECT_GT(heard.places, places);
    EXPECT_EQ(heard.lastView, heroes[0]->ViewId());
    EXPECT_GT(heard.lastEmote, 0u);
}

// A method a view declared has its list kept, of its arguments' kinds, before its first call: that call is
// read into it without allocating, its long text and its custom value included. Undeclared, it allocates.
TEST(SteadyDecode, ADeclaredMethodsFirstCallIsReadWithoutAllocating) {
    CustomTypes types;
    types.Register<Badge>(Badge::NetworkTypeCode, &AppendBadge, &ReadBadge);
    auto callOf = [](const char* method, ValueArray arguments) {
        Msg::Rpc call;
        call.viewId = 3;
        call.method = method;
        call.arguments = std::move(arguments);
        return call;
    };
    // A call nobody declared, with a long name, warms the decoder's own message.
    Bytes warm;
    ASSERT_TRUE(MessageCodec::Append(warm, callOf("A method nobody declared, with a long name", {}), &types));
    Bytes packet;
    ASSERT_TRUE(
        MessageCodec::Append(packet, callOf(HitCall.name, HitCall.Encode(Badge{1, 0, 42, 2}, 2.5f)), &types));
    ASSERT_TRUE(MessageCodec::Append(packet, callOf(EmoteCall.name, EmoteCall.Encode(Emotes[2], 7)), &types));

    for (const bool declared : {true, false}) {
        SCOPED_TRACE(declared ? "declared" : "undeclared");
        MessageCodec::Scratch scratch;
        std::int32_t badgeView = 0;
        std::size_t text = 0;
        MessageCodec::Sink sink;
        sink.message = [&](Message& m) {
            const auto* call = std::get_if<Msg::Rpc>(&m);
            if (!call || call->arguments.empty()) return;
            if (const auto* custom = call->arguments[0].Get<CustomValue>())
                if (const auto* badge = std::any_cast<Badge>(&custom->object)) badgeView = badge->view;
            if (const auto* name = call->arguments[0].Get<std::string>()) text = name->size();
        };
        MessageCodec::DecodeEach(warm.data(), warm.size(), &types, sink, scratch);
        if (declared) {
            MessageCodec::Expect(scratch, HitCall.name, &std::remove_cvref_t<decltype(HitCall)>::Shape);
            MessageCodec::Expect(scratch, EmoteCall.name, &std::remove_cvref_t<decltype(EmoteCall)>::Shape);
        }
        const std::uint64_t before = ThreadAllocations();
        MessageCodec::DecodeEach(packet.data(), packet.size(), &types, sink, scratch);
        const std::uint64_t made = ThreadAllocations() - before;
        if (declared)
            EXPECT_EQ(made, 0u);
        else
            EXPECT_GT(made, 0u);
        EXPECT_EQ(badgeView, 42);
        EXPECT_EQ(text, Emotes[2].size());
    }
}

// Objects made all battle long, as a weapon's shots are, with data declared once: a custom value, a long
// text and a number.
constexpr const char* Shot = "Test/SteadyShot";
constexpr PayloadDecl ShotData{"shot", RpcArg<Badge>{}, RpcArg<std::string>{}, RpcArg<float>{}};

// The second shot in flight, on the thrower's client, the relay and the others: once a weapon has said
// what its shots carry, that shot is made and heard without allocating, even after objects with other
// data have come and gone. Unsaid, the records those left are read over and allocate.
TEST(SteadyInstantiation, AnExpectedShotInFlightIsMadeAndHeardWithoutAllocating) {
    for (const bool expected : {true, false}) {
        SCOPED_TRACE(expected ? "expected" : "not expected");
        RoomRig rig{Clients};
        for (int i = 0; i < Clients; ++i) {
            rig.App(i).GetResources().RegisterTemplate(
                Shot, [](Engine::GameObject& g) { g.AddComponent<NetworkView>(); });
            rig.Client(i).Types().Register<Badge>(Badge::NetworkTypeCode, &AppendBadge, &ReadBadge);
            if (expected)
                rig.Client(i).ExpectInstantiations(2, &std::remove_cvref_t<decltype(ShotData)>::Shape);
        }
        ASSERT_TRUE(rig.Room(Clients));
        auto make = [&](const ValueArray& data) {
            return rig.On(0, [&] {
                return Network::Of(rig.App(0)).Instantiate(Shot, {}, glm::quat(1, 0, 0, 0), 0, data);
            });
        };
        auto destroy = [&](Engine::GameObject* object) {
            rig.On(0, [&] { return Network::Of(rig.App(0)).Destroy(object); });
        };
        const std::string blast = "a blast of the long-named kind";
        const ValueArray first = ShotData.Write(Badge{1, 0, 1, 1}, blast, 2.5f);
        const ValueArray second = ShotData.Write(Badge{1, 0, 2, 1}, blast, 2.5f);
        // Objects with other data, longer on the wire, come and go, and one shot is in flight: every step
        // of making and hearing an object has run.
        const ValueArray other{Value(std::string(120, 'o'))};
        for (int round = 0; round < 2; ++round) {
            Engine::GameObject* a = make(other);
            Engine::GameObject* b = make(other);
            rig.Settle();
            destroy(a);
            destroy(b);
            rig.Settle();
        }
        ASSERT_NE(make(first), nullptr);
        rig.Settle();

        const std::uint64_t before = ThreadAllocations();
        Engine::GameObject* made = make(second);
        rig.Settle();
        const std::uint64_t allocations = ThreadAllocations() - before;
        ASSERT_NE(made, nullptr);
        const std::int32_t viewId = made->GetComponent<NetworkView>()->ViewId();
        for (int i = 1; i < Clients; ++i) {
            const auto* info = rig.Client(i).SharedInstantiation(viewId).get();
            ASSERT_NE(info, nullptr);
            std::string why;
            const auto data = ShotData.Decode(info->data, why);
            ASSERT_TRUE(data.has_value()) << why;
            EXPECT_EQ(std::get<0>(*data).view, 2);
        }
        if (expected)
            EXPECT_EQ(allocations, 0u);
        else
            EXPECT_GT(allocations, 0u);
    }
}

}  // namespace

}  // namespace Quornix::Testing

/*
 * Drives networked objects through a room of three clients: making and destroying them, calls,
 * buffering for late joiners, streams and shared time. A test spawns a Test/Box on one client,
 * lets the rig carry the messages, then looks up the same view id on the others. Each client has
 * its own copy of the object, and the Probe on it keeps the calls and stream values that copy
 * received. Client 0 starts as the master, and actor numbers are one above the client's index.
 * Messages need a Settle or Step to cross, so checks on other clients follow one.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "platform/engine/core/GameObject.h"
#include "platform/engine/core/Resources.h"
#include "platform/net/NetworkView.h"
#include "tests/fixtures/room/RoomRig.h"

namespace Quornix::Testing {

using namespace Net;

namespace {

constexpr const char* Box = "Test/Box";

// A networked test object: records the calls and stream values it receives.
class Probe : public Engine::Component {
public:
    static constexpr StreamDecl CounterStream{"counter", RpcSender::Anyone, RpcArg<std::int32_t>{}};
    std::vector<std::string> calls;
    std::vector<std::int32_t> streamed;
    std::int32_t counter = 0;

protected:
    void Awake() override {
        auto* view = GetComponent<NetworkView>();
        view->RegisterRpc(this, "Mark", [this](const ValueArray& args, const MessageInfo& info) {
            calls.push_back(std::to_string(info.senderActor) + ":" +
                            ToString(args.empty() ? Value() : args[0]));
        });
        // The counter rises before it is written, so the values run 1, 2, 3 and counter equals the
        // last one written. A gap, repeat or swap on the way shows up in streamed.
        view->Observe(
            this, CounterStream, [this] { return std::tuple(++counter); },
            [this](std::int32_t v) { streamed.push_back(v); });
    }
    bool WantsFrameCalls() const override { return false; }
    // Records the view's data as it reads at the moment of destruction, and only while a test has
    // set ended. The pointer is static, so Probes of all clients in the process write to the same
    // list.
    void OnDestroy() override {
        if (auto* view = ended ? GetComponent<NetworkView>() : nullptr)
            ended->push_back({view->ViewId(), view->InstantiationData()});
    }

public:
    // Where a test keeps what each view's data read as when its object went, on any client.
    static inline std::vector<std::pair<std::int32_t, ValueArray>>* ended = nullptr;
};

// Run for each client before it joins, since instantiations arriving from others are built from
// the client's own template. The view goes on first because Probe's Awake uses it unchecked.
void RegisterBox(RoomRig& rig, int i) {
    rig.App(i).GetResources().RegisterTemplate(Box, [](Engine::GameObject& g) {
        g.AddComponent<NetworkView>();
        g.AddComponent<Probe>();
    });
}

Probe* Find(RoomRig& rig, int i, std::int32_t viewId) {
    return rig.On(i, [&]() -> Probe* {
        NetworkView* view = Network::Of(rig.App(i)).FindView(viewId);
        return view ? view->GetComponent<Probe>() : nullptr;
    });
}

class NetViews : public ::testing::Test {
protected:
    void SetUp() override {
        for (int i = 0; i < 3; ++i) RegisterBox(rig, i);
        ASSERT_TRUE(rig.Room(3));
    }
    // Returns 0 when nothing was made; made objects have ids from FirstDynamicViewId up. The
    // position (1, 2, 3) is checked on every client by the first test.
    std::int32_t Spawn(int i, const ValueArray& data = {}) {
        return rig.On(i, [&] {
            auto* object =
                Network::Of(rig.App(i)).Instantiate(Box, {1, 2, 3}, glm::quat(1, 0, 0, 0), 0, data);
            return object ? object->GetComponent<NetworkView>()->ViewId() : 0;
        });
    }
    // A client that joins the room now, with what it buffered.
    int JoinLate() {
        // Registers the template before joining, as the room's buffered instantiations arrive with
        // the join. Returns the new client's index, which is 3 for the first late joiner.
        const int late = rig.Add();
        RegisterBox(rig, late);
        EXPECT_TRUE(rig.Connect(late));
        rig.On(late, [&] { return rig.Client(late).JoinRoom(RoomRig::RoomName); });
        rig.Settle();
        return late;
    }
    RoomRig rig{3};
};

TEST_F(NetViews, InstantiationCarriesDataOwnerAndIds) {
    const ValueArray data{Value(std::int32_t{2}), Value("nick"), Value(std::int16_t{5}),
                          Value(std::uint8_t{7})};
    const std::int32_t id = Spawn(1, data);
    ASSERT_GE(id, FirstDynamicViewId);
    rig.Settle();
    for (int i = 0; i < 3; ++i) {
        NetworkView* view = rig.On(i, [&] { return Network::Of(rig.App(i)).FindView(id); });
        ASSERT_NE(view, nullptr) << "client " << i;
        EXPECT_EQ(view->InstantiationData(), data);
        EXPECT_EQ(view->OwnerActorNumber(), 2);
        EXPECT_EQ(rig.On(i, [&] { return view->IsMine(); }), i == 1);
        EXPECT_EQ(view->transform()->Position(), glm::vec3(1, 2, 3));
    }
    EXPECT_NE(Spawn(2), id) << "view ids are unique in the room";
}

TEST_F(NetViews, AGoneViewsRecordServesTheNextOnlyOnceItsObjectIsGone) {
    std::vector<std::pair<std::int32_t, ValueArray>> ended;
    Probe::ended = &ended;
    // Clears the static pointer even when an ASSERT leaves the test early. The rig belongs to the
    // fixture and outlives the local list, so a Probe destroyed with it would otherwise write to a
    // dead vector.
    const struct Stop {
        ~Stop() { Probe::ended = nullptr; }
    } stop;
    // first and second have the same layout, third a different one, so data read from another
    // object's record would not compare equal.
    const ValueArray first{Value(std::int32_t{1}), Value(std::string(40, 'a'))};
    const ValueArray second{Value(std::int32_t{2}), Value(std::string(40, 'b'))};
    const ValueArray third{Value(std::int16_t{3}), Value(glm::vec3(1, 2, 3)), Value("c")};
    const auto destroy = [&](std::int32_t id) {
        rig.On(1, [&] { return Network::Of(rig.App(1)).Destroy(Network::Of(rig.App(1)).FindView(id)); });
    };
    const std::int32_t a = Spawn(1, first);
    rig.Settle();
    // The next one arrives with the destruction, while the gone object still stands.
    destroy(a);
    const std::int32_t b = Spawn(1, second);
    rig.Settle();
    const std::int32_t c = Spawn(1, third);
    destroy(b);
    rig.Settle();
    const int late = JoinLate();
    for (int i = 0; i <= late; ++i) {
        NetworkView* view = rig.On(i, [&] { return Network::Of(rig.App(i)).FindView(c); });
        ASSERT_NE(view, nullptr) << "client " << i;
        EXPECT_EQ(view->InstantiationData(), third) << "client " << i;
        EXPECT_EQ(Find(rig, i, a), nullptr);
        EXPECT_EQ(Find(rig, i, b), nullptr);
    }
    ASSERT_EQ(ended.size(), 6u) << "a and b, on the three clients that saw them";
    // Each gone object must still read its own data while it is destroyed, even with the next
    // one's already on its way.
    for (const auto& [id, data] : ended) EXPECT_EQ(data, id == a ? first : second) << "view " << id;
}

TEST_F(NetViews, CallsForMissingViewsWaitWhileASceneLoads) {
    const std::int32_t id = Spawn(0);
    rig.Settle();
    // No object has this id yet, not even on the sending client, so the calls below go through
    // Client::Rpc, which takes an id instead of a view.
    const std::int32_t fixed = 42;
    // Client 2 is loading: neither the fixed view nor the spawned one exists there yet.
    Probe* spawned = Find(rig, 2, id);
    ASSERT_NE(spawned, nullptr);
    rig.On(2, [&] {
        // Destroys client 2's copy alone; clients 0 and 1 keep theirs, as the last check relies
        // on.
        Engine::Object::DestroyImmediate(spawned->gameObject());
        rig.Client(2).HoldCallsForMissingViews(true);
        return 0;
    });
    rig.On(0, [&] {
        rig.Client(0).Rpc(fixed, "Mark", RpcTarget::Others, {Value(std::int32_t{1})});
        rig.Client(0).Rpc(fixed, "Mark", RpcTarget::Others, {Value(std::int32_t{2})});
        rig.Client(0).Rpc(id, "Mark", RpcTarget::Others, {Value(std::int32_t{3})});
        return 0;
    });
    rig.Settle();
    EXPECT_EQ(rig.Client(2).HeldCallCount(), 3u);
    // The scene's view appears; its calls arrive in order at the next frame.
    Probe* probe = rig.On(2, [&] {
        auto* go = Engine::GameObject::Create("SceneView");
        go->AddComponent<NetworkView>()->SetViewId(fixed);
        return go->AddComponent<Probe>();
    });
    EXPECT_TRUE(probe->calls.empty());
    rig.Step();
    EXPECT_EQ(probe->calls, (std::vector<std::string>{"1:1", "1:2"}));
    // The load ends: what still has no view is dropped, and later calls are not held.
    rig.On(2, [&] {
        rig.Client(2).HoldCallsForMissingViews(false);
        return 0;
    });
    EXPECT_EQ(rig.Client(2).HeldCallCount(), 0u);
    rig.On(0, [&] { return rig.Client(0).Rpc(id, "Mark", RpcTarget::Others, {Value(std::int32_t{4})}); });
    rig.Settle();
    EXPECT_EQ(rig.Client(2).HeldCallCount(), 0u);
    EXPECT_EQ(Find(rig, 1, id)->calls, (std::vector<std::string>{"1:3", "1:4"}));
}

TEST_F(NetViews, FixedViewIdsComeFromSceneData) {
    Engine::Application& app = rig.App(1);
    NetworkView::RegisterComponentType(app.GetResources());
    // Builds an object on client 1 from a description with one component, as scene data would. The
    // view is returned even if its id was refused.
    auto make = [&](const char* component) {
        return rig.On(1, [&] {
            auto* go = Engine::GameObject::Create("Placed");
            auto description = nlohmann::json::parse(R"({"name":"Placed","components":[]})");
            description["components"].push_back(nlohmann::json::parse(component));
            app.GetResources().BuildFromJson(*go, description);
            return go->GetComponent<NetworkView>();
        });
    };
    NetworkView* placed = make(R"({"type":"NetworkView","viewId":999})");
    ASSERT_NE(placed, nullptr);
    EXPECT_EQ(placed->ViewId(), 999);
    EXPECT_TRUE(placed->IsSceneView());
    EXPECT_EQ(rig.On(1, [&] { return Network::Of(app).FindView(999); }), placed);
    app.GetLog().StartCapture();
    // 999 was accepted above. 1000 is one past it, 0 is below the range and "a" is not a number;
    // each still yields a view, but with id 0.
    for (const char* bad : {R"({"type":"NetworkView","viewId":1000})", R"({"type":"NetworkView","viewId":0})",
                            R"({"type":"NetworkView","viewId":"a"})"}) {
        NetworkView* view = make(bad);
        ASSERT_NE(view, nullptr) << bad;
        EXPECT_EQ(view->ViewId(), 0) << bad;
    }
    EXPECT_TRUE(app.GetLog().Contains(Engine::LogLevel::Error, "fixed view id 1000"));
    EXPECT_TRUE(app.GetLog().Contains(Engine::LogLevel::Error, "fixed view id \"a\""));
}

TEST_F(NetViews, ObjectsForAHeroAreOwnedAsTheHeroIs) {
    const std::int32_t hero = Spawn(1);
    const std::int32_t bot = rig.On(0, [&] {
        auto* go = Network::Of(rig.App(0)).InstantiateSceneObject(Box, {0, 0, 0}, glm::quat(1, 0, 0, 0));
        return go ? go->GetComponent<NetworkView>()->ViewId() : 0;
    });
    rig.Settle();
    // Gives 0 both when the owner view is unknown on client i and when the making is refused. The
    // Settle above makes both views known everywhere, so a 0 below means a refusal.
    auto makeFor = [&](int i, std::int32_t ownerId) -> std::int32_t {
        return rig.On(i, [&]() -> std::int32_t {
            Network& network = Network::Of(rig.App(i));
            NetworkView* owner = network.FindView(ownerId);
            auto* go =
                owner ? network.InstantiateFor(*owner, Box, {0, 0, 0}, glm::quat(1, 0, 0, 0)) : nullptr;
            return go ? go->GetComponent<NetworkView>()->ViewId() : 0;
        });
    };
    const std::int32_t shark = makeFor(1, hero);
    const std::int32_t bombs = makeFor(0, bot);
    EXPECT_EQ(makeFor(0, hero), 0) << "only the hero's owner";
    EXPECT_EQ(makeFor(2, bot), 0) << "only the master for a room object";
    rig.Settle();
    for (int i = 0; i < 3; ++i) {
        // The new object takes its owner from the view it was made for, not from its maker: bombs
        // was made by actor 1 but has owner 0, as the room's objects do.
        EXPECT_EQ(rig.Client(i).OwnerOf(shark), 2);
        EXPECT_EQ(rig.Client(i).OwnerOf(bombs), 0);
    }
    // The shark goes with its hero's owner; the room's bombs stay.
    rig.On(1, [&] { return rig.Client(1).LeaveRoom(); });
    rig.Settle();
    EXPECT_FALSE(rig.Client(0).IsKnownView(shark));
    EXPECT_TRUE(rig.Client(0).IsKnownView(bombs));
}

TEST_F(NetViews, RpcTargetsAndForeignViews) {
    const std::int32_t id = Spawn(1);
    rig.Settle();
    auto call = [&](int i, RpcTarget target, const char* tag) {
        rig.On(i, [&] { return Network::Of(rig.App(i)).FindView(id)->Call("Mark", target, tag); });
    };
    call(0, RpcTarget::Owner, "owner");  // a call on another peer's view reaches its owner
    call(2, RpcTarget::MasterClient, "master");
    call(1, RpcTarget::Others, "others");
    call(2, RpcTarget::All, "all");
    rig.Settle();
    // Order holds per sender; calls of different senders may interleave either way.
    auto sorted = [&](int i) {
        auto calls = Find(rig, i, id)->calls;
        std::sort(calls.begin(), calls.end());
        return calls;
    };
    // Client 0 is the master, so it gets the MasterClient call besides Others and All. Its own
    // call went to the owner only.
    EXPECT_EQ(sorted(0), (std::vector<std::string>{"2:\"others\"", "3:\"all\"", "3:\"master\""}));
    EXPECT_EQ(sorted(1), (std::vector<std::string>{"1:\"owner\"", "3:\"all\""}));
    // The sender ran its All call first, before the others' calls could arrive.
    EXPECT_EQ(Find(rig, 2, id)->calls, (std::vector<std::string>{"3:\"all\"", "2:\"others\""}));
    // Each call counts once for its sender, wherever it went.
    EXPECT_EQ(rig.Client(0).RpcsSent(), 1u);
    EXPECT_EQ(rig.Client(1).RpcsSent(), 1u);
    EXPECT_EQ(rig.Client(2).RpcsSent(), 2u);
}

TEST_F(NetViews, LeaverObjectsVanishAndRoomObjectsStay) {
    const std::int32_t own = Spawn(2);
    const std::int32_t room = rig.On(0, [&] {
        auto* object = Network::Of(rig.App(0)).InstantiateSceneObject(Box, {}, glm::quat(1, 0, 0, 0));
        return object->GetComponent<NetworkView>()->ViewId();
    });
    EXPECT_EQ(
        rig.On(
            1,
            [&] { return Network::Of(rig.App(1)).InstantiateSceneObject(Box, {}, glm::quat(1, 0, 0, 0)); }),
        nullptr)
        << "room objects are the master's to make";
    rig.Settle();
    rig.On(2, [&] { return rig.Client(2).LeaveRoom(); });
    // The master leaves too, so client 1 is the only one left to take over the role.
    rig.On(0, [&] { return rig.Client(0).LeaveRoom(); });
    rig.Settle();
    EXPECT_EQ(Find(rig, 1, own), nullptr);
    ASSERT_NE(Find(rig, 1, room), nullptr);
    EXPECT_TRUE(rig.On(1, [&] { return Network::Of(rig.App(1)).FindView(room)->IsMine(); }))
        << "the new master controls the room's objects";
    EXPECT_TRUE(
        rig.On(1, [&] { return Network::Of(rig.App(1)).Destroy(Network::Of(rig.App(1)).FindView(room)); }));
}

TEST_F(NetViews, DestroyIsTheOwnersAndReachesEveryone) {
    const std::int32_t id = Spawn(1);
    rig.Settle();
    EXPECT_FALSE(rig.On(2, [&] { return rig.Client(2).Destroy(id); }));
    EXPECT_TRUE(
        rig.On(1, [&] { return Network::Of(rig.App(1)).Destroy(Network::Of(rig.App(1)).FindView(id)); }));
    rig.Settle();
    for (int i = 0; i < 3; ++i) EXPECT_EQ(Find(rig, i, id), nullptr);
}

TEST_F(NetViews, BufferedCallsReachLateJoinersUntilRemoved) {
    const std::int32_t id = Spawn(1);
    // AllBuffered and OthersBuffered differ in whether client 1 runs the call itself. A late
    // joiner gets both, in the order they were sent.
    rig.On(1, [&] { return Network::Of(rig.App(1)).FindView(id)->Call("Mark", RpcTarget::AllBuffered, 1); });
    rig.On(1,
           [&] { return Network::Of(rig.App(1)).FindView(id)->Call("Mark", RpcTarget::OthersBuffered, 2); });
    rig.Settle();
    int first = JoinLate();
    ASSERT_NE(Find(rig, first, id), nullptr) << "the instantiation is buffered too";
    EXPECT_EQ(Find(rig, first, id)->calls, (std::vector<std::string>{"2:1", "2:2"}));
    rig.On(1, [&] {
        // Takes back the buffered calls of this view and leaves its instantiation, so the second
        // late joiner finds the object with no calls.
        rig.Client(1).RemoveRpcs(id);
        return 0;
    });
    rig.Settle();
    int second = JoinLate();
    ASSERT_NE(Find(rig, second, id), nullptr);
    EXPECT_TRUE(Find(rig, second, id)->calls.empty());
}

TEST_F(NetViews, StreamsArriveInOrderUnderLatencyAndLoss) {
    const std::int32_t id = Spawn(1);
    rig.Settle();
    rig.hub->SetConditions({60, 40, 0.3, 100});
    rig.Step(180);  // three seconds at 15 writes a second
    rig.hub->SetConditions({});
    rig.Step(120);
    const Probe* writer = Find(rig, 1, id);
    for (int i : {0, 2}) {
        const auto& got = Find(rig, i, id)->streamed;
        // 180 steps at 15 writes a second make about 45 writes, and the 120 calm steps about 30
        // more, so 40 is a low floor. It keeps a nearly empty stream from passing the loop below.
        ASSERT_GE(got.size(), 40u);
        // Value n + 1 at place n means nothing lost, repeated or swapped: got[0] is 1 and got[39]
        // is 40.
        for (std::size_t n = 0; n < got.size(); ++n) EXPECT_EQ(got[n], static_cast<std::int32_t>(n + 1));
        // At most the last write is still in flight.
        EXPECT_GE(got.back(), writer->counter - 1);
    }
    // Streams of views the client does not control are never written there.
    EXPECT_TRUE(writer->streamed.empty());
}

// What a trace of the wire sees: each packet a client reads, when it reads it, and nothing it has not.
TEST_F(NetViews, ReceiveTapSeesEveryPacketAsTheClientReadsIt) {
    const std::int32_t id = Spawn(1);
    rig.Settle();
    // Peers are numbered from 1, so place 0 stays unused. before holds what joining and spawning
    // already brought in, which the tap did not see.
    std::vector<std::uint64_t> before, tapped(4, 0);
    for (int i = 0; i < 3; ++i) before.push_back(rig.Client(i).BytesReceived());
    rig.hub->SetReceiveTap([&](PeerId peer, const Bytes& packet) { tapped.at(peer) += packet.size(); });
    rig.hub->SetConditions({60, 40, 0.3, 100});
    rig.On(1, [&] { return Network::Of(rig.App(1)).FindView(id)->Call("Mark", RpcTarget::Others, "tap"); });
    // Compared after every step and not just at the end: a tap that ran when a packet was sent,
    // before the client read it, would be ahead on some step.
    for (int n = 0; n < 60; ++n) {
        rig.Step();
        // Peers are numbered in the order the clients connected.
        for (int i = 0; i < 3; ++i)
            ASSERT_EQ(tapped[static_cast<std::size_t>(i) + 1], rig.Client(i).BytesReceived() - before[i]);
    }
    // The tap refers to locals of this test, and the rig outlives them, so it is taken off before
    // the test ends.
    rig.hub->SetReceiveTap({});
    rig.hub->SetConditions({});
    EXPECT_EQ(Find(rig, 0, id)->calls, std::vector<std::string>{"2:\"tap\""});
    EXPECT_GT(tapped[1], 0u);
}

TEST_F(NetViews, NetworkTimeIsSharedAndAcksStopWhenTheLinkStalls) {
    rig.Step(30);
    const double t0 = rig.Client(0).Time();
    for (int i = 1; i < 3; ++i) EXPECT_NEAR(rig.Client(i).Time(), t0, 0.05);
    const std::int32_t ack = rig.Client(0).LastAckTimestamp();
    rig.Step(30);
    EXPECT_NE(rig.Client(0).LastAckTimestamp(), ack);
    rig.hub->SetStalled(true);
    rig.Step(5);
    // Read after five stalled steps, so that this is the value the stall left; 150 more must not
    // move it.
    const std::int32_t frozen = rig.Client(0).LastAckTimestamp();
    rig.Step(150);
    EXPECT_EQ(rig.Client(0).LastAckTimestamp(), frozen);
    // The clock runs on without the link: 30 + 5 + 150 = 185 steps since t0, at 60 a second about
    // 3.08 seconds.
    EXPECT_GT(rig.Client(0).Time() - t0, 3.0);
    rig.hub->SetStalled(false);
    rig.Step(30);
    EXPECT_NE(rig.Client(0).LastAckTimestamp(), frozen);
}

TEST_F(NetViews, DroppedConnectionReportsDisconnectAndClearsTheRoom) {
    Spawn(1);
    rig.Settle();
    rig.hub->DropAll();
    // One step is enough for each client to report the loss and be out of the room.
    rig.Step();
    for (int i = 0; i < 3; ++i) {
        EXPECT_TRUE(rig.Events(i).Saw("disconnected"));
        EXPECT_FALSE(rig.Client(i).InRoom());
    }
}

}  // namespace
}  // namespace Quornix::Testing

/*
 * Tests components that keep clients of a battle in step, and the lookups around them. Pushes on a
 * hero are sent to its owner, who alone applies them and refuses unusable ones. The object pool
 * hands out networked objects in the order they were parked and tells the other clients when it
 * does. The interceptor turns network callbacks into events, and the service locator finds level
 * components by kind. Checks before a step show what happens at once, checks after it what came
 * over the network.
 */
#include <gtest/gtest.h>

#include "battle/LevelController.h"
#include "battle/UIRootGame.h"
#include "battle/escort/SplineManager.h"
#include "battle/net/NetworkMessageInterceptor.h"
#include "battle/net/NetworkObjectPool.h"
#include "battle/net/ServiceLocatorLevelMode.h"
#include "battle/net/SyncRigidbody.h"
#include "heroes/PlayerLogicRoot.h"
#include "platform/engine/physics/Rigidbody.h"
#include "tests/fixtures/battle/HeroRig.h"

namespace Quornix::Testing {

using namespace Battle;

namespace {

TEST(SyncRigidbody, OnlyTheHerosOwnerAppliesAPush) {
    HeroRoom room(2);
    const std::int32_t hero = room.Spawn(0, {0, 0, 0});
    room.Step(3);
    auto* owners = room.Find<SyncRigidbody>(0, hero);
    auto* copy = room.Find<SyncRigidbody>(1, hero);
    ASSERT_NE(owners, nullptr);
    ASSERT_NE(copy, nullptr);
    // Reads the ground check distance of client i's own instance of the hero, so owner and copy
    // can be compared.
    auto ground = [&](int i) { return room.Find<Heroes::PlayerLogicRoot>(i, hero)->GroundCheckDistance(); };
    // Client 1 pushes client 0's hero: nothing moves on client 1, the owner applies it.
    room.rig.On(1, [&] {
        copy->AddForce({0, 0, 5}, Engine::ForceMode::Impulse);
        return 0;
    });
    // Checked before the next step: the call on the copy has only sent something and moved nothing
    // locally.
    EXPECT_EQ(copy->AppliedPushes(), 0);
    room.Step(6);
    EXPECT_EQ(owners->AppliedPushes(), 1);
    EXPECT_EQ(ground(0), SyncRigidbody::kGroundCheckOff);
    // The copy keeps its distance of 1, because switching the ground check off is part of applying
    // the push.
    EXPECT_EQ(ground(1), 1);
    EXPECT_GT(room.Find<Engine::Rigidbody>(0, hero)->Velocity().z, 0);
    // A second push half a second later: the first restore still comes 0.75 s after the first push.
    room.Seconds(0.5);
    room.rig.On(0, [&] {
        owners->AddForce({0, 0, 5}, Engine::ForceMode::Impulse);
        return 0;
    });
    EXPECT_EQ(owners->AppliedPushes(), 2) << "the owner's own push runs at once";
    room.Seconds(0.3);
    // About 0.8 s have passed since the first push but only 0.3 s since the second, so the second
    // push did not put off the restore that was already waiting.
    EXPECT_EQ(ground(0), SyncRigidbody::kGroundCheckOn);
    room.rig.On(0, [&] {
        // The distance is already restored, so a second restore would leave no trace. Setting it
        // to 0 makes that restore visible, and 0.3 + 0.5 = 0.8 s after the second push it must
        // have come.
        room.Find<Heroes::PlayerLogicRoot>(0, hero)->SetGroundCheckDistance(0);
        return 0;
    });
    room.Seconds(0.5);
    EXPECT_EQ(ground(0), SyncRigidbody::kGroundCheckOn) << "the second restore";
}

TEST(SyncRigidbody, AnUnknownForceModeOrAForceBeyondTheGamesPushesIsRefused) {
    HeroRoom room(2);
    const std::int32_t hero = room.Spawn(0, {0, 0, 0});
    room.Step(3);
    // Capture has to start before the calls arrive, since the log is how the three refusals are
    // told apart.
    room.rig.App(0).GetLog().StartCapture();
    room.rig.On(1, [&] {
        auto* view = Net::Network::Of(room.rig.App(1)).FindView(hero);
        // The call is sent by name with raw values, because AddForce takes a ForceMode and is not
        // meant for a number such as 99. The other two calls use mode 1, so only their force can
        // be the reason for a refusal.
        view->RPC("AddForceRPC", Net::RpcTarget::Others,
                  {Net::Value(Engine::Vector3(0, 0, 5)), Net::Value(std::int32_t{99})});
        view->RPC("AddForceRPC", Net::RpcTarget::Others,
                  {Net::Value(Engine::Vector3(0, INFINITY, 5)), Net::Value(std::int32_t{1})});
        // Finite, and would fling the hero out of the map.
        view->RPC("AddForceRPC", Net::RpcTarget::Others,
                  {Net::Value(Engine::Vector3(0, 1e30f, 0)), Net::Value(std::int32_t{1})});
        return 0;
    });
    room.Step(6);
    EXPECT_EQ(room.Find<SyncRigidbody>(0, hero)->AppliedPushes(), 0);
    EXPECT_TRUE(room.rig.App(0).GetLog().Contains("unknown force mode"));
    EXPECT_TRUE(room.rig.App(0).GetLog().Contains("not finite"));
    EXPECT_TRUE(room.rig.App(0).GetLog().Contains("stronger than any push of the game"));
    // The strongest ulta push still goes through.
    room.rig.On(1, [&] {
        auto* view = Net::Network::Of(room.rig.App(1)).FindView(hero);
        // The limit must not lie below this force, or a legitimate hit would be dropped along with
        // the absurd ones.
        view->RPC("AddForceRPC", Net::RpcTarget::Others,
                  {Net::Value(Engine::Vector3(0, 0, Effects::Ulta::UltaCuboVader::PushForce)),
                   Net::Value(std::int32_t{1})});
        return 0;
    });
    room.Step(6);
    EXPECT_EQ(room.Find<SyncRigidbody>(0, hero)->AppliedPushes(), 1);
}

constexpr const char* Mob = "Test/PooledMob";
// Both clients give their pool this id, so a message from one pool finds the other.
constexpr std::int32_t PoolView = 7;

// The pool of a battle level on each client: a scene view with a fixed id and a stock of three.
class PoolRoom : public ::testing::Test {
protected:
    RoomRig rig{2};
    void SetUp() override {
        rig.Room(2);
        for (int i = 0; i < 2; ++i)
            rig.On(i, [&] {
                rig.App(i).GetResources().RegisterTemplate(
                    Mob, [](Engine::GameObject& g) { g.AddComponent<Net::NetworkView>(); });
                // The view id, template name and stock size are set inside the callback, so the
                // pool already has them when Build returns.
                auto* go = Engine::GameObject::Build("Pool", [](Engine::GameObject& g) {
                    g.AddComponent<Net::NetworkView>()->SetViewId(PoolView);
                    auto* pool = g.AddComponent<NetworkObjectPool>();
                    pool->_name = Mob;
                    pool->_startNumber = 3;
                });
                pools.emplace_back(go->GetComponent<NetworkObjectPool>());
                return 0;
            });
        // One step lets the master make its stock, and settling carries the new objects to the
        // other client.
        rig.Step();
        rig.Settle();
    }
    NetworkObjectPool* Pool(int i) { return pools[static_cast<std::size_t>(i)].Get(); }
    std::vector<Engine::Ref<NetworkObjectPool>> pools;
    // Gives the view id of the taken object, or 0 for none. Ids are compared instead of pointers
    // because each client has its own object for the same id.
    std::int32_t Take(int i) {
        return rig.On(i, [&] {
            auto* go = Pool(i)->GetPooledObject();
            return go ? go->GetComponent<Net::NetworkView>()->ViewId() : 0;
        });
    }
    void Return(int i, std::int32_t viewId) {
        rig.On(i, [&] {
            // The view is looked up on client i, so the object parked is that client's own
            // instance and the other client's pool is not touched.
            Pool(i)->ReturnToPool(Net::Network::Of(rig.App(i)).FindView(viewId));
            return 0;
        });
    }
    Engine::GameObject* Object(int i, std::int32_t viewId) {
        auto* view = rig.On(i, [&] { return Net::Network::Of(rig.App(i)).FindView(viewId); });
        return view ? view->gameObject() : nullptr;
    }
};

// The queue goes from a, b, c to c after two takes, and to c, a once a is returned. The next takes
// therefore give c, then a, and leave it empty.
TEST_F(PoolRoom, ObjectsAreReusedFirstInFirstOut) {
    EXPECT_EQ(Pool(0)->poolLength, 3);
    EXPECT_EQ(Pool(1)->poolLength, 0) << "only the master makes the stock";
    const std::int32_t a = Take(0);
    const std::int32_t b = Take(0);
    EXPECT_LT(a, b);
    EXPECT_EQ(Pool(0)->poolLength, 1);
    Return(0, a);
    EXPECT_FALSE(Object(0, a)->ActiveSelf());
    // A parked object is switched off and also moved 100 units up, away from the play area around
    // the origin.
    EXPECT_EQ(Object(0, a)->transform()->Position(), Engine::Vector3(0, 100, 0));
    const std::int32_t c = Take(0);
    EXPECT_NE(c, a) << "the stock's third object is older than the returned one";
    EXPECT_EQ(Take(0), a);
    EXPECT_TRUE(Object(0, a)->ActiveSelf());
    // Empty: a new object at the origin, not pooled.
    const std::int32_t fresh = Take(0);
    // A higher id than the stock's last object shows that this one was newly made. The pool's
    // length stays 0, since the object was never parked.
    EXPECT_GT(fresh, c);
    EXPECT_EQ(Pool(0)->poolLength, 0);
    rig.Settle();
    EXPECT_NE(Object(1, fresh), nullptr);
}

TEST_F(PoolRoom, TakingReachesOtherClientsAndSkipsDestroyedObjects) {
    const std::int32_t a = Take(0);
    rig.Settle();
    // Both park a; client 1's pool holds only what it parked itself.
    Return(0, a);
    Return(1, a);
    // Client 0 now holds second, third, a, while client 1 holds only a. The takes below must empty
    // client 1's pool when a comes up and not before.
    EXPECT_EQ(Pool(1)->poolLength, 1);
    const std::int32_t second = Take(0);
    rig.Settle();
    EXPECT_EQ(Pool(1)->poolLength, 1) << "an id it does not hold changes nothing";
    const std::int32_t third = Take(0);
    EXPECT_EQ(Take(0), a);
    rig.Settle();
    EXPECT_EQ(Pool(1)->poolLength, 0);
    EXPECT_TRUE(Object(1, a)->ActiveSelf()) << "the master's take activates it on the others";
    // A parked object destroyed meanwhile is skipped.
    Return(0, second);
    Return(0, third);
    rig.On(0, [&] { return Net::Network::Of(rig.App(0)).Destroy(Object(0, second)); });
    // The step lets the destruction finish before the pool is asked again.
    rig.Step();
    EXPECT_EQ(Take(0), third);
    // Taking third also used up the entry of the destroyed object; otherwise the length would
    // still be 1.
    EXPECT_EQ(Pool(0)->poolLength, 0);
}

TEST(NetworkMessageInterceptor, RaisesTheServicesCallbacksAsEvents) {
    RoomRig rig(2);
    std::vector<std::string> heard;
    Engine::Event<>::Connection joined;
    NetworkMessageInterceptor::PlayerPropertiesChangedDelegate::Connection properties;
    rig.On(0, [&] {
        // The interceptor is made before the room is joined, or the first callback would come
        // before anyone listens.
        auto* interceptor =
            Engine::GameObject::Create("Interceptor")->AddComponent<NetworkMessageInterceptor>();
        joined = interceptor->JoinedRoomEvent.Connect([&] { heard.push_back("joined"); });
        properties = interceptor->PlayerPropertiesChangedEvent.Connect(
            [&](const Net::PlayerPtr& p, const Net::Hashtable& changed) {
                // Writes the actor number, or 0 without a player, and the number of changed keys.
                // Client 1 changes one key as actor 2, which gives "properties 2 1".
                heard.push_back("properties " + std::to_string(p ? p->actorNumber : 0) + " " +
                                std::to_string(changed.size()));
            });
        // A second receiver of the service's callbacks elsewhere hears nothing any more.
        return 0;
    });
    rig.Room(2);
    rig.On(1, [&] {
        return rig.Client(1).SetLocalPlayerCustomProperties({{"ID", Net::Value(std::int16_t{3})}});
    });
    rig.Settle();
    // Callbacks without a listener (a player connected, the master switched) are dropped quietly.
    rig.On(0, [&] { return rig.Client(0).LeaveRoom(); });
    rig.Settle();
    EXPECT_EQ(heard, (std::vector<std::string>{"joined", "properties 2 1"}));
}

TEST(ServiceLocatorLevelMode, TheFirstPairOfAKindWinsAndTypesMustMatch) {
    Engine::Application app;
    Engine::Application::Scope scope(app);
    auto* ui = Engine::GameObject::Create("UI")->AddComponent<UIRootGame>();
    auto* other = Engine::GameObject::Create("UI2")->AddComponent<UIRootGame>();
    auto* track = Engine::GameObject::Create("Track")->AddComponent<SplineManager>();
    using Kind = ServiceLocatorLevelMode::ServiceTypeEnum;
    auto* locator = Engine::GameObject::Build("Locator", [&](Engine::GameObject& g) {
                        auto* l = g.AddComponent<ServiceLocatorLevelMode>();
                        // Order matters here: ui comes before other under the same kind and must
                        // win. The LevelController pair holds a UIRootGame on purpose, so a typed
                        // lookup has to turn it down.
                        l->_servicePairs = {{Kind::MapManager, Engine::Ref<Engine::Component>(ui)},
                                            {Kind::MapManager, Engine::Ref<Engine::Component>(other)},
                                            {Kind::LevelController, Engine::Ref<Engine::Component>(ui)},
                                            {Kind::SplineManager, Engine::Ref<Engine::Component>(track)}};
                    })->GetComponent<ServiceLocatorLevelMode>();
    EXPECT_EQ(locator->GetMapManager(), ui);
    EXPECT_EQ(locator->GetLevelController(), nullptr) << "a component of another type";
    EXPECT_EQ(locator->GetInputController(), nullptr) << "not registered";
    EXPECT_EQ(locator->GetSplineManager(), track) << "the payload track's spline manager";
    // Starts out pointing at a real object, so the null afterwards proves that a failed lookup
    // clears the result and does not leave an old value behind.
    UIRootGame* found = other;
    EXPECT_FALSE(locator->GetService(4, found));
    EXPECT_EQ(found, nullptr);
    EXPECT_TRUE(locator->GetService(Kind::MapManager, found));
    EXPECT_EQ(found, ui);
}

}  // namespace
}  // namespace Quornix::Testing

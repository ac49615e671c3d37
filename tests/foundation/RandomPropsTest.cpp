/*
 * Runs two clients in one room, each with its own battle map, and checks how random props are
 * drawn, placed, turned and shared. The fixture registers the prop templates, opens the room with
 * a fixed seed among its properties, builds both maps and lets the rig settle. The master, client
 * 0, creates one prop for each place that has entries, and client 1 receives copies over the
 * network. Work on a client goes through rig.On, which runs it for that client. The last test uses
 * a single Application to check the rotation component alone.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "foundation/pools/LocalObjectPool.h"
#include "foundation/props/RandomObject.h"
#include "foundation/props/RandomObjectsController.h"
#include "foundation/visuals/RandomRotation.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/core/Random.h"
#include "platform/engine/core/Resources.h"
#include "platform/net/NetworkView.h"
#include "tests/fixtures/room/RoomRig.h"

namespace Quornix::Testing {

using namespace Foundation;

namespace {

using Engine::GameObject;
using Engine::Vector3;
using Net::NetworkView;

// Goes into the room's properties and also seeds a separate random source in the test, so the two
// can be compared.
constexpr std::int32_t kSeed = 4242;

// One battle map per client: the random-props controller with its places, and the local pool.
struct MapScene {
    RandomObjectsController* controller = nullptr;
    RandomObject* fixed = nullptr;    // rotate off, only the rock can be drawn
    RandomObject* turning = nullptr;  // rotate on, only the tree
    RandomObject* empty = nullptr;    // no entries, holds an old prop
    GameObject* decor = nullptr;      // a child that is no place
};

// Builds the places so that each outcome is known despite the random draw: one place can give only
// a rock, one only a tree, and one nothing.
MapScene BuildMap() {
    MapScene m;
    GameObject::Build("RandomObjects", [&](GameObject& go) {
        auto place = [&](const char* name, std::vector<RandomObjectSettings> entries, bool rotate) {
            GameObject* child = GameObject::Create(name);
            child->transform()->SetParent(go.transform(), false);
            auto* p = child->AddComponent<RandomObject>();
            p->objectGradation = std::move(entries);
            p->rotate = rotate;
            return p;
        };
        m.fixed = place("Fixed", {{"Props/Tree", 0}, {"Props/Rock", 5}}, false);
        // Away from the origin and turned by 90 degrees, so a prop parented wrongly or turned on
        // its own would show in its world position or rotation.
        m.fixed->transform()->SetPositionAndRotation({10, 0, 2}, Engine::Quat::Euler(0, 90, 0));
        m.turning = place("Turning", {{"Props/Tree", 1}}, true);
        m.empty = place("Empty", {}, true);
        // Stands for a prop left from earlier: the master has to clear it although the place has
        // no entries, and the other client has to leave it alone.
        GameObject::Create("Old")->transform()->SetParent(m.empty->transform(), false);
        m.decor = GameObject::Create("Decor");
        m.decor->transform()->SetParent(go.transform(), false);
        m.controller = go.AddComponent<RandomObjectsController>();
    });
    GameObject::Build("Pool", [](GameObject& go) { go.AddComponent<LocalObjectPool>(); });
    return m;
}

// The props one client holds, by template.
int PropsOf(RoomRig& rig, int i, const std::string& prefab) {
    return rig.On(i, [&] {
        int n = 0;
        // A view whose object is being destroyed can still be found, so it is left out. Otherwise
        // a replaced prop could be counted along with its successor.
        for (NetworkView* view : GameObject::FindObjectsOfType<NetworkView>())
            if (view->PrefabName() == prefab && !view->gameObject()->IsDestroying()) ++n;
        return n;
    });
}

class RandomProps : public ::testing::Test {
protected:
    void SetUp() override {
        // Both clients need the templates before the maps exist, because the master creates from
        // them and the other client builds its copies from them.
        for (int i = 0; i < 2; ++i) {
            for (const char* prefab : {"Props/Rock", "Props/Tree"})
                rig.App(i).GetResources().RegisterTemplate(prefab, [](GameObject& g) {
                    g.AddComponent<NetworkView>();
                    g.AddComponent<RandomRotation>();
                });
        }
        Net::RoomOptions options;
        options.customRoomProperties = {{RandomObjectsController::kSeedProperty, Net::Value(kSeed)}};
        ASSERT_TRUE(rig.Room(2, options));
        for (int i = 0; i < 2; ++i) maps[i] = rig.On(i, [] { return BuildMap(); });
        rig.Settle();
    }
    // Gives null for no child and also for more than one, so a non-null result proves that the
    // place holds exactly one prop.
    static GameObject* OnlyProp(RandomObject* place) {
        return place->transform()->ChildCount() == 1 ? place->transform()->GetChild(0)->gameObject()
                                                     : nullptr;
    }
    RoomRig rig{2};
    MapScene maps[2];
};

// The master's places are checked first, then what client 1 received. Its own places stay as they
// were built, because the copies exist there without a place as parent.
TEST_F(RandomProps, ThePoolsFirstFrameMakesOnePropPerPlaceOnTheMasterAndEveryClientReceivesThem) {
    GameObject* rock = OnlyProp(maps[0].fixed);
    ASSERT_NE(rock, nullptr);
    EXPECT_EQ(rock->GetComponent<NetworkView>()->PrefabName(), "Props/Rock") << "a weight of 0 is not drawn";
    EXPECT_EQ(rock->transform()->LocalPosition(), Vector3(0));
    EXPECT_NEAR(glm::distance(rock->transform()->Position(), Vector3(10, 0, 2)), 0, 1e-5);
    // A quaternion and its negative are the same rotation, so the absolute dot product is compared
    // with 1. The other rotation checks do the same.
    EXPECT_NEAR(std::abs(glm::dot(rock->transform()->LocalRotation(), Engine::Quat::Identity())), 1, 1e-6)
        << "its place has rotate off: no turn";
    GameObject* tree = OnlyProp(maps[0].turning);
    ASSERT_NE(tree, nullptr);
    const float turn = tree->transform()->LocalEulerAngles().y;
    EXPECT_NEAR(turn, std::round(turn), 1e-3) << "whole degrees";
    EXPECT_NE(std::lround(turn), 0)
        << "turned at its first frame, once placed, so the placing does not undo it";
    EXPECT_EQ(maps[0].empty->transform()->ChildCount(), 0) << "an empty list only clears the place";
    EXPECT_EQ(maps[0].decor->transform()->ChildCount(), 0);

    EXPECT_EQ(PropsOf(rig, 1, "Props/Rock"), 1);
    EXPECT_EQ(PropsOf(rig, 1, "Props/Tree"), 1);
    EXPECT_EQ(maps[1].fixed->transform()->ChildCount(), 0) << "other clients create nothing themselves";
    EXPECT_EQ(maps[1].empty->transform()->ChildCount(), 1) << "and delete nothing";

    // Thirty more frames must leave the same pointer in place; a controller that created props
    // each frame would replace or add to it.
    rig.Step(30);
    EXPECT_EQ(OnlyProp(maps[0].fixed), rock) << "once, not every frame";
}

TEST_F(RandomProps, InitAgainReplacesThePropsOnEveryClient) {
    // The reference turns false once its object is destroyed, so it can be tested safely where a
    // raw pointer would dangle.
    const Engine::Ref<GameObject> rock(OnlyProp(maps[0].fixed));
    rig.On(0, [&] { maps[0].controller->Init(); });
    rig.Settle();
    EXPECT_FALSE(rock) << "the old prop is gone";
    ASSERT_NE(OnlyProp(maps[0].fixed), nullptr);
    ASSERT_NE(OnlyProp(maps[0].turning), nullptr);
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(PropsOf(rig, i, "Props/Rock"), 1) << "client " << i;
        EXPECT_EQ(PropsOf(rig, i, "Props/Tree"), 1) << "client " << i;
    }
}

// Init on client 1 creates no props, so nothing is drawn between the seeding and this draw. It
// must then equal the first draw of a fresh source with the same seed.
TEST_F(RandomProps, EveryClientSeedsItsRandomSourceWithTheRoomsSeed) {
    const int drawn = rig.On(1, [&] {
        maps[1].controller->Init();
        return Engine::Random::RangeInt(0, 1 << 30);
    });
    EXPECT_EQ(drawn, Engine::Random(kSeed).Range(0, 1 << 30));
}

TEST_F(RandomProps, ASecondControllerRemovesItselfAndTheFirstStaysTheInstance) {
    GameObject* second = rig.On(0, [] {
        return GameObject::Build("More", [](GameObject& g) { g.AddComponent<RandomObjectsController>(); });
    });
    const Engine::Ref<GameObject> kept(second);
    // The second controller is gone after one frame, together with the object that carried it.
    rig.Step();
    EXPECT_FALSE(kept);
    EXPECT_EQ(rig.On(0, [] { return RandomObjectsController::Instance(); }), maps[0].controller);
}

// The master's turn travels with the prop: the others' copies, which have no place, stand as the master's,
// turned or, under a place with rotate off, not.
TEST_F(RandomProps, EveryClientsCopyOfAPropStandsAsTheMastersDoes) {
    rig.Step(3);
    auto rotationOf = [&](int i, const std::string& prefab) {
        return rig.On(i, [&] {
            for (NetworkView* view : GameObject::FindObjectsOfType<NetworkView>())
                if (view->PrefabName() == prefab) return view->transform()->Rotation();
            // Returned when the client has no such prop. The tree check below demands a rotation
            // other than this one, so a missing tree cannot pass.
            return Engine::Quat::Identity();
        });
    };
    for (const char* prefab : {"Props/Rock", "Props/Tree"})
        EXPECT_NEAR(std::abs(glm::dot(rotationOf(0, prefab), rotationOf(1, prefab))), 1, 1e-5) << prefab;
    // The rock has no turn of its own, so its world rotation is that of its place, 90 degrees
    // about the vertical axis, and client 1 must show it without having that parent.
    EXPECT_NEAR(std::abs(glm::dot(rotationOf(1, "Props/Rock"), Engine::Quat::Euler(0, 90, 0))), 1, 1e-5)
        << "its place has rotate off: the other client does not turn it either";
    EXPECT_LT(std::abs(glm::dot(rotationOf(1, "Props/Tree"), Engine::Quat::Identity())), 1 - 1e-6)
        << "turned as on the master";
}

// A prop keeps its rotation only if its parent is a place with rotate off. With no place, or with
// rotate on, it turns.
TEST(RandomRotationTest, APropUnderAPlaceWithRotateOffKeepsItsTurnAndAnyOtherTurns) {
    Engine::Application app;
    struct Case {
        bool hasPlace, rotate, turns;
    };
    for (const Case c : {Case{false, true, true}, Case{true, true, true}, Case{true, false, false}}) {
        GameObject* parent = GameObject::Create("Parent");
        if (c.hasPlace) parent->AddComponent<RandomObject>()->rotate = c.rotate;
        int turned = 0;
        // One seed may happen to draw a turn of zero, so twenty are tried. The turning cases need
        // at least one visible turn, while the rotate-off case must show none for any seed.
        for (std::uint64_t seed = 0; seed < 20; ++seed) {
            app.GetRandom().Seed(seed);
            GameObject* prop = GameObject::Build(
                "Prop", [](GameObject& g) { g.AddComponent<RandomRotation>(); }, parent->transform());
            // The turn is applied in the prop's first frame, not while it is built, so the angle
            // is read after a step.
            app.Step(0.02);
            if (std::abs(prop->transform()->LocalEulerAngles().y) > 1e-3) ++turned;
        }
        EXPECT_EQ(turned > 0, c.turns) << c.hasPlace << c.rotate;
    }
}

}  // namespace
}  // namespace Quornix::Testing

#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <optional>
#include <vector>

#include "battle/escort/CatapultPlayerThrow.h"
#include "battle/escort/CatapultaActivateLogic.h"
#include "battle/escort/CatapultaController.h"
#include "battle/escort/EscortTemplateTypes.h"
#include "battle/escort/SavePoint.h"
#include "battle/escort/SavePointController.h"
#include "battle/escort/WoodGateControl.h"
#include "effects/actions/BlackBox.h"
#include "effects/actions/Catapulta.h"
#include "heroes/CatapultSplineMovement.h"
#include "heroes/weapons/WeaponSystem.h"
#include "platform/engine/core/Spline.h"
#include "platform/engine/core/Transform.h"
#include "platform/engine/physics/Physics.h"
#include "platform/engine/physics/Rigidbody.h"
#include "platform/engine/rendering/Animator.h"
#include "platform/engine/rendering/ParticleSystem.h"
#include "platform/engine/rendering/RenderingTypes.h"
#include "tests/fixtures/battle/HeroRig.h"

using namespace Quornix;
using namespace Quornix::Battle::Escort;

namespace Quornix::Testing {

namespace {

// The escort map's own level objects, their paths and points, as the map file places them.
nlohmann::json EscortMapObjects() {
    std::ifstream in(Engine::Application::Require().Settings().assetsFolder / "maps" / "Escort_Oil.json");
    const nlohmann::json map = nlohmann::json::parse(in, nullptr, false);
    if (!map.is_object()) return {};
    return {{"name", "EscortObjects"},
            {"navigation", false},
            {"points", map.value("points", nlohmann::json::array())},
            {"splines", map.value("splines", nlohmann::json::array())},
            {"propsEscort", map.value("propsEscort", nlohmann::json::array())}};
}

// Two clients in one battle room, each with the escort map's gate, catapult, flight trigger and save
// points over its battle scene.
class EscortObjects : public ::testing::Test {
protected:
    void SetUp() override {
        for (int client : {0, 1})
            room.rig.On(client, [&] {
                const nlohmann::json objects = EscortMapObjects();
                ASSERT_TRUE(objects.is_object());
                // The room's clients are made without the rendering module the templates' looks need.
                Engine::AddRenderingTypes(Engine::Application::Require());
                EscortTemplateTypes::Register(Engine::Application::Require().GetResources());
                Engine::MapLoader::Build(objects);
            });
        room.rig.Settle();
    }
    template <class T>
    T* Object(int client) {
        return room.rig.On(client, [] { return Engine::GameObject::FindObjectOfType<T>(); });
    }
    Engine::Vector3 Position(int client, std::int32_t hero) {
        return room.rig.On(client, [&] { return room.Find<Engine::Transform>(client, hero)->Position(); });
    }
    void Place(std::int32_t hero, Engine::Vector3 at) {
        room.rig.On(0, [&] { room.Find<Engine::Transform>(0, hero)->SetPosition(at); });
    }

    HeroRoom room{2};
};

}  // namespace

// The gate stage runs the opening on the mode's object: 0.2 s before the delay ends the clouds play, the
// closed gate gives way to the broken one and its animation starts.
TEST_F(EscortObjects, TheGateOpensJustBeforeItsDelayEnds) {
    auto* gate = Object<WoodGateControl>(0);
    ASSERT_NE(gate, nullptr);
    // A shot along the track at a hero's height, from the attackers' side through the gate's opening.
    const auto shotThroughTheGate = [&] {
        return room.rig.On(0, [] {
            Engine::RaycastHit hit;
            const bool hitSomething = Engine::Physics::Raycast({0, 1.2f, -3}, {0, 0, 1}, hit, 6);
            return hitSomething ? hit.collider->gameObject()->Name() : std::string();
        });
    };
    EXPECT_EQ(shotThroughTheGate(), "GateClosed") << "the closed gate stops shots";
    room.rig.On(0, [&] { room.scenes[0].mode->StartCoroutine(gate->GateOpen(1.5f)); });
    room.Seconds(1.25);
    EXPECT_FALSE(gate->IsGateOpen);
    EXPECT_TRUE(gate->transform()->GetChild(0)->gameObject()->ActiveSelf());
    room.Seconds(0.1);
    EXPECT_TRUE(gate->IsGateOpen);
    EXPECT_FALSE(gate->transform()->GetChild(0)->gameObject()->ActiveSelf());
    Engine::GameObject* opened = gate->transform()->GetChild(1)->gameObject();
    EXPECT_TRUE(opened->ActiveSelf());
    EXPECT_EQ(opened->GetComponent<Engine::Animator>()->CurrentStateName(), "Break");
    EXPECT_TRUE(gate->LockCloudsPS->IsPlaying());
    room.Seconds(0.1);
    EXPECT_EQ(shotThroughTheGate(), "") << "the broken gate lets shots through";
    EXPECT_FALSE(Object<WoodGateControl>(1)->IsGateOpen)
        << "the other client opens its gate at its own stage";
}

// A hero on the launch pad is thrown up by its owner once; a second hero that steps on during the throw
// is not thrown, and the switched-off pad throws nobody.
TEST_F(EscortObjects, TheLaunchPadThrowsOneHeroAtATimeOnItsOwnersClientOnly) {
    const std::int32_t first = room.Spawn(0, {-10, 0, 44});
    const std::int32_t second = room.Spawn(0, {-12, 0, 44}, Heroes::Team::TeamTwo);
    room.Seconds(1);
    auto* pad = Object<CatapultaActivateLogic>(0);
    ASSERT_NE(pad, nullptr);
    ASSERT_EQ(Object<CatapultaController>(0)->catapultaActivateLogic.Get(), pad);
    Place(first, {0, 0.6f, 44});
    room.Seconds(0.3);
    Place(second, {1, 0.6f, 44});
    float highest = 0, secondHighest = 0;
    for (int frame = 0; frame < 60; ++frame) {
        room.Step(1);
        highest = std::max(highest, Position(0, first).y);
        secondHighest = std::max(secondHighest, Position(0, second).y);
    }
    EXPECT_GT(highest, 5.0f) << "the impulse of 130 throws the hero high";
    EXPECT_LT(secondHighest, 1.5f) << "a hero that enters during a throw stays on the ground";
    EXPECT_EQ(Object<CatapultaController>(1)->GetComponent<Engine::Animator>()->CurrentStateName(), "Throw")
        << "every client plays the throw";

    // The third stage switches the pad off; a hero on it is no longer thrown.
    room.Seconds(2);
    room.rig.On(0, [&] { Object<CatapultaController>(0)->SetActive(false); });
    Place(second, {-1, 0.6f, 44});
    room.Seconds(0.2);
    Place(second, {1, 0.6f, 44});
    float after = 0;
    for (int frame = 0; frame < 60; ++frame) {
        room.Step(1);
        after = std::max(after, Position(0, second).y);
    }
    EXPECT_LT(after, 1.5f);
    EXPECT_FALSE(pad->InProcess());
}

// The flight trigger throws its hero along the path on the owner's client only: the other client's copy
// follows the owner's flight and lands where it lands, around the path's end.
TEST_F(EscortObjects, AThrownHeroFliesOnItsOwnerAndLandsTheSameOnEveryClient) {
    const std::int32_t hero = room.Spawn(0, {-10, 0, 30});
    room.Seconds(1);
    auto* thrower = Object<CatapultPlayerThrow>(0);
    ASSERT_NE(thrower, nullptr);
    ASSERT_TRUE(thrower->FlyTajectory);
    const Engine::Vector3 start = thrower->FlyTajectory->GetPoint(0);
    EXPECT_NEAR(glm::distance(thrower->EndOfTajectory, thrower->FlyTajectory->GetPoint(1)), 0.0f, 1e-4f);
    const Engine::Vector3 at{6.5f, 1, 40.5f};
    Place(hero, at);
    room.Step(3);
    auto* owner = room.Find<Heroes::CatapultSplineMovement>(0, hero);
    auto* copy = room.Find<Heroes::CatapultSplineMovement>(1, hero);
    ASSERT_TRUE(owner->InFlight());
    EXPECT_EQ(room.Find<Effects::BlackBox>(0, hero)->Currently()->Priority(),
              Effects::ActionResolver::Catapulta::PRIORITY);
    EXPECT_FALSE(room.Find<Heroes::WeaponSystem>(0, hero)->IsWeaponActive());
    bool copyFlew = false;
    for (int frame = 0; frame < 60 * 120 && owner->Enabled(); ++frame) {
        room.Step(1);
        copyFlew = copyFlew || copy->Enabled();
    }
    ASSERT_FALSE(owner->Enabled()) << "the flight lands";
    EXPECT_FALSE(copyFlew) << "the other client does not fly a copy of its own";
    room.Seconds(0.5);
    EXPECT_TRUE(room.Find<Heroes::WeaponSystem>(0, hero)->IsWeaponActive());
    EXPECT_EQ(room.Find<Effects::BlackBox>(0, hero)->Currently()->Priority(), INT_MIN);

    Engine::Vector3 started = at - start;
    started.y = 0;
    const Engine::Vector3 landed = Position(0, hero);
    Engine::Vector3 out = landed - thrower->EndOfTajectory;
    out.y = 0;
    EXPECT_GE(glm::length(out), glm::length(started) + 0.05f);
    EXPECT_LE(glm::length(out), thrower->RadiusOfEnd + 0.05f);
    EXPECT_GT(glm::dot(out, started), 0.0f) << "the hero lands on the side where it stood";
    const Engine::Vector3 seen = Position(1, hero);
    EXPECT_NEAR(seen.x, landed.x, 0.3f);
    EXPECT_NEAR(seen.z, landed.z, 0.3f);
}

// The landing spread: inside the landing area the hero lands between 0.1 and R - m farther out than it
// stood; beyond R - 0.1 it lands exactly 0.1 farther out.
TEST(CatapultFlight, TheLandingSpreadKeepsTheHeroInsideTheLandingArea) {
    Engine::Application app;
    Engine::Application::Scope scope(app);
    auto* path = Engine::GameObject::Build("Path", [](Engine::GameObject& g) {
                     auto* spline = g.AddComponent<Engine::Spline>();
                     spline->mode = Engine::SplineMode::Linear;
                     for (const Engine::Vector3 p : {Engine::Vector3{0, 0, 0}, Engine::Vector3{0, 0, 20}}) {
                         auto* point = Engine::GameObject::Create("P");
                         point->transform()->SetParent(g.transform(), false);
                         point->transform()->SetLocalPosition(p);
                     }
                 })->GetComponent<Engine::Spline>();
    struct Case {
        float startDistance;
        float least, most;
    };
    for (const Case c : {Case{2, 2.1f, 5}, Case{4.95f, 5.05f, 5.05f}, Case{7, 7.1f, 7.1f}}) {
        for (int draw = 0; draw < 20; ++draw) {
            auto* hero = Engine::GameObject::Create("Hero");
            hero->transform()->SetPosition({c.startDistance, 3, 0});
            auto* movement = hero->AddComponent<Heroes::CatapultSplineMovement>();
            movement->EnableSplineMovement(5, path);
            const float landing =
                glm::length(movement->MaxOffset() - Engine::Vector3(0, movement->MaxOffset().y, 0));
            EXPECT_GE(landing, c.least - 1e-3f) << c.startDistance;
            EXPECT_LE(landing, c.most + 1e-3f) << c.startDistance;
            EXPECT_FLOAT_EQ(movement->Offset().y, Heroes::CatapultSplineMovement::StartHeight);
            Engine::Object::DestroyImmediate(hero);
        }
    }
}

namespace {

// The save points of the escort map around a crab the test moves.
struct SavePointWorld {
    Engine::Application app;
    Engine::Application::Scope scope{app};
    std::optional<Engine::Vector3> krab;
    SavePointController* controller = nullptr;

    explicit SavePointWorld(const std::vector<Engine::Vector3>& points) {
        Engine::AppStatic<KrabWalkWatch>::Get().walkingKrab = [this] { return krab; };
        controller = Engine::GameObject::Create("SavePoints")->AddComponent<SavePointController>();
        for (const Engine::Vector3& at : points) {
            auto* point = Engine::GameObject::Create("Point")->AddComponent<SavePoint>();
            point->transform()->SetPosition(at);
            controller->Points.emplace_back(point);
        }
    }
    bool Enabled(std::size_t i) const { return controller->Points[i]->isEnable; }
};

}  // namespace

// A point is sought while its centre lies outside the crab's 6.5 m widened by its radius and within 9 m
// widened by it; while the crab stands the points keep their state.
TEST(SavePoints, ThePointsInTheRingAroundTheWalkingCrabAreEnabledEverySecond) {
    const float r = 2.2f;
    SavePointWorld w({{r + 6.5f, 0, 0}, {r + 9, 0, 0}, {r + 6.6f, 0, 0}, {r + 9.1f, 0, 0}, {0, 0, 3}});
    w.krab = Engine::Vector3(0);
    w.app.Step(0.02);
    EXPECT_FALSE(w.Enabled(0)) << "exactly at the crab's radius";
    EXPECT_TRUE(w.Enabled(1)) << "exactly at the ring's outer edge";
    EXPECT_TRUE(w.Enabled(2));
    EXPECT_FALSE(w.Enabled(3));
    EXPECT_FALSE(w.Enabled(4));

    // Standing: nothing changes, even when the crab is elsewhere.
    w.krab.reset();
    for (int f = 0; f < 60; ++f) w.app.Step(0.02);
    EXPECT_TRUE(w.Enabled(1));
    // Walking again: the next look a second later moves the ring.
    w.krab = Engine::Vector3(100, 0, 0);
    for (int f = 0; f < 50; ++f) w.app.Step(0.02);
    EXPECT_FALSE(w.Enabled(1));
    EXPECT_FALSE(w.Enabled(2));
}

TEST(SavePoints, TheNearestEnabledPointIsTheFirstOnEqualDistancesAndNoneIsTheZeroVector) {
    SavePointWorld w({{10, 0, 0}, {-10, 0, 0}, {0, 0, 14}});
    EXPECT_EQ(w.controller->GetClosestPoint({0, 0, 0}), Engine::Vector3(0)) << "no point is enabled yet";
    for (auto& point : w.controller->Points) point->isEnable = true;
    EXPECT_EQ(w.controller->GetClosestPoint({0, 0, 0}), Engine::Vector3(10, 0, 0));
    EXPECT_EQ(w.controller->GetClosestPoint({-3, 0, 0}), Engine::Vector3(-10, 0, 0));
    w.controller->Points[1]->isEnable = false;
    EXPECT_EQ(w.controller->GetClosestPoint({-3, 0, 0}), Engine::Vector3(10, 0, 0));
    EXPECT_TRUE(SavePointController::IsPointInKrabSphere({0, 0, 0}, {8.7f, 0, 0}, 6.5f, 2.2f));
    EXPECT_FALSE(SavePointController::IsPointInKrabSphere({0, 0, 0}, {8.8f, 0, 0}, 6.5f, 2.2f));
}

}  // namespace Quornix::Testing

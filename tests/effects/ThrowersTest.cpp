/*
 * Checks how throwers pass an effect on to those they reach. The fixture tests run in a networked
 * room: client 0 runs the bearer's thrower, and client 1 moves the hero that gets hit. Bear gives
 * the bearer a thrower, Hit reports hits, and after some steps the tests count zones per client
 * and marks per hero. The last test leaves the room out and drives AoeThrower in a single
 * application. Counts skip effects still queued, so a step has to separate a throw from its check.
 */
#include <gtest/gtest.h>

#include "effects/core/EmptyProperty.h"
#include "effects/core/TemporaryBuilder.h"
#include "effects/properties/ZarnPropertiesCreator.h"
#include "effects/throwers/AoeThrower.h"
#include "effects/throwers/CoverSphere.h"
#include "effects/throwers/SphereThrower.h"
#include "effects/throwers/WeaponThrower.h"
#include "foundation/settings/RuntimeValues.h"
#include "heroes/HeroGlobalDataComponent.h"
#include "platform/engine/core/LayerMask.h"
#include "platform/engine/physics/Collider.h"
#include "platform/engine/rendering/ParticleSystem.h"
#include "tests/effects/EffectRoom.h"

using namespace Quornix;
using namespace Quornix::Effects;
using Heroes::Team;

namespace Quornix::Testing {

namespace {

// A long mark that a thrower hands on (a link, so that it registers with the handler it reaches).
std::shared_ptr<Core::ITemporary> Mark() {
    // Marks have no id and are equal by name, so a new Mark() also serves as the search key for
    // one handed on earlier. Their 60 s outlast the few seconds a test runs.
    Core::TemporaryBuilder<> b;
    b.InitByLifetime("mark", 60).SetPropertyOnActivate(std::make_shared<Core::EmptyProperty>());
    return b.Build();
}

class Throwers : public ::testing::Test {
protected:
    // Marks the hero's copy on the bearer's client carries.
    int Marks(std::int32_t view) {
        return w.On(0, [&] { return w.Get<ZarnTemporaryEffectHandler>(0, view)->CountInEffects(*Mark()); });
    }
    // The zone objects on a client.
    int Zones(int client) {
        return w.On(client, [] {
            return static_cast<int>(Engine::GameObject::FindObjectsOfType<CoverSphere>().size());
        });
    }
    int FloorZones(int client) {
        return w.On(client, [] {
            return static_cast<int>(Engine::GameObject::FindObjectsOfType<InstantiateFloorParticle>().size());
        });
    }
    // Fire floors shown on a client, just above the ground.
    int FireFloors(int client) {
        return w.On(client, [] {
            int shown = 0;
            // Both the name and the height must match, so a system of that name lying elsewhere is
            // not counted.
            for (auto* ps : Engine::GameObject::FindObjectsOfType<Engine::ParticleSystem>())
                if (ps->gameObject()->Name() == "ParticleSystems/FireFloor_Dot" &&
                    std::abs(ps->transform()->Position().y - InstantiateFloorParticle::Lift) < 0.05f)
                    ++shown;
            return shown;
        });
    }
    Engine::Vector3 Where(int client, std::int32_t view) {
        return w.On(client,
                    [&] { return w.Get<Heroes::DamageHandler>(client, view)->transform()->Position(); });
    }

    // GoogleTest builds the fixture anew for each TEST_F, so zones and marks do not carry over.
    EffectRoom w;
};

}  // namespace

TEST_F(Throwers, AZoneThrowerMakesOneZoneAFrameAtTheFirstHeroHit) {
    // Placed off to the side, so that a zone under the first hero hit does not reach it.
    const std::int32_t third = w.room.Spawn(1, {4, 0, 6}, Team::TeamTwo);
    w.room.Step(30);
    w.Disarm(1, third);
    auto thrower = ZarnPropertiesCreator::EnemySphereThrower(Mark(), 1.5f, 1);
    w.Bear(Lasting(thrower, 3));
    w.room.Step(2);
    // The first entry decides where the zone goes; the other two fall in the same frame and add
    // none.
    w.Hit({w.other, third, w.other});
    w.room.Step(1);
    EXPECT_EQ(Zones(0), 1) << "three hits in one frame, one zone";
    const Engine::Vector3 zone = w.On(0, [] {
        return Engine::GameObject::FindObjectsOfType<CoverSphere>().front()->transform()->Position();
    });
    EXPECT_LT(Engine::Vec::Distance(zone, Where(0, w.other)), 0.01f) << "where the first one stood";
    w.Hit({w.other});
    w.room.Step(3);
    EXPECT_EQ(Zones(0), 2) << "a hit in a later frame, a second zone";
    EXPECT_EQ(Zones(1), 0) << "a plain zone is only the bearer's";
    EXPECT_EQ(Marks(w.other), 1) << "in two zones with a limit of one copy";
    EXPECT_EQ(Marks(third), 0) << "far from every zone";
    EXPECT_EQ(Marks(w.bearer), 0);
    // The thrower lasts 3 s and has already run for some frames, so it is over after this wait,
    // while the mark goes on by its own lifetime.
    w.room.Seconds(3);
    EXPECT_EQ(Zones(0), 0) << "the zones go with the thrower";
    EXPECT_EQ(Marks(w.other), 1) << "what was handed on stays";
}

TEST_F(Throwers, AnExitZoneTakesItsEffectBackFromAHeroThatLeaves) {
    // Twenty seconds keep the zone standing through both moves, so the hero leaves and re-enters
    // the same zone without a new hit.
    w.Bear(Lasting(ZarnPropertiesCreator::EnemySphereThrowerExit(Mark(), 2, 1), 20));
    w.room.Step(2);
    w.Hit({w.other});
    w.room.Step(3);
    ASSERT_EQ(Marks(w.other), 1);
    w.Place(1, w.other, {0, 0, 14});
    // The move is made on client 1 but the marks are read on client 0; the wait gives the new
    // position time to get across.
    w.room.Seconds(1);
    EXPECT_EQ(Marks(w.other), 0) << "lost on leaving";
    w.Place(1, w.other, {0, 0, 6});
    w.room.Seconds(1);
    EXPECT_EQ(Marks(w.other), 1) << "given again on coming back";
}

TEST_F(Throwers, NetworkedZonesShowTheirFloorOnEveryClientAndGoWithTheThrower) {
    auto thrower = ZarnPropertiesCreator::EnemySphereThrower(Mark(), 2, 1);
    // The zones come from this factory, so it is swapped before the bearer gets the thrower. With
    // it each client has a floor object, while the CoverSphere that finds contacts exists on
    // client 0 alone.
    thrower->SphereFactory = std::make_shared<NetworkCoverSphereFactory>(
        static_cast<int>(Heroes::PlayerParticleHandler::FloorParticle::Fire));
    w.Bear(Lasting(thrower, 2));
    w.room.Step(2);
    w.Hit({w.other});
    w.room.Step(4);
    for (int client : {0, 1}) EXPECT_EQ(FloorZones(client), 1) << client;
    EXPECT_EQ(Zones(0), 1);
    EXPECT_EQ(Zones(1), 0) << "contacts count on the bearer's client only";
    for (int client : {0, 1}) EXPECT_EQ(FireFloors(client), 1) << "the floor shows on " << client;
    EXPECT_EQ(Marks(w.other), 1);
    w.room.Seconds(2.2);
    for (int client : {0, 1}) EXPECT_EQ(FloorZones(client), 0) << client;
}

TEST_F(Throwers, AWeaponThrowerHandsItsEffectOnceAtATime) {
    w.Bear(Lasting(ZarnPropertiesCreator::MakeWeaponThrower(Mark()), 5));
    w.room.Step(2);
    w.Hit({w.other});
    w.room.Step(1);
    w.Hit({w.other, w.other});
    w.room.Step(2);
    EXPECT_EQ(Marks(w.other), 1) << "a target that carries it gets no more";
    // A weapon change ends the thrower's hearing for the rest of its effect.
    w.On(0, [&] { w.Get<ZarnTemporaryEffectHandler>(0, w.other)->Cleans(); });
    // With the mark cleaned off, the one-at-a-time rule no longer blocks a new one. The count of 0
    // after the next hit therefore comes from the weapon change, as the thrower's 5 s have not run
    // out.
    w.On(0, [&] { w.Get<Heroes::WeaponSystem>(0, w.bearer)->ChangeWeapon(4, 0); });
    w.room.Step(2);
    w.Hit({w.other});
    w.room.Step(2);
    EXPECT_EQ(Marks(w.other), 0);
}

TEST(AoeThrower, HandsItsEffectAroundThePointByTeamRule) {
    Engine::Application app;
    Engine::Application::Scope scope(app);
    Foundation::RuntimeValues::Layers().Init();
    auto make = [](const char* name, Engine::Vector3 at, std::optional<Team> team) {
        return Engine::GameObject::Build(name, [&](Engine::GameObject& g) {
            g.SetLayer(Engine::LayerMask::NameToLayer("Bittable"));
            g.transform()->SetPosition(at);
            g.AddComponent<Engine::SphereCollider>()->SetRadius(0.5f);
            g.AddComponent<Core::TemporaryEffectHandler>();
            // The prop gets no team component, which lets the cases show how each rule treats a
            // target without a team.
            if (team) g.AddComponent<Heroes::HeroGlobalDataComponent>()->SetData(1, *team, 0, 0);
        });
    };
    auto* source = make("Source", {0, 0, 0}, Team::TeamOne);
    auto* friendOf = make("Friend", {1, 0, 0}, Team::TeamOne);
    auto* foe = make("Foe", {0, 0, 2}, Team::TeamTwo);
    auto* prop = make("Prop", {-2, 0, 0}, std::nullopt);
    auto* far = make("Far", {0, 0, 9}, Team::TeamTwo);
    app.Step(1.0 / 60);
    auto count = [](Engine::GameObject* g) {
        return g->GetComponent<Core::TemporaryEffectHandler>()->CountInEffects(*Mark());
    };
    struct Case {
        std::shared_ptr<AoeThrower> thrower;
        std::vector<int> got;  // friend, foe, prop, far, source
    };
    // Within the radius of 3 lie Friend at distance 1 and Foe and Prop at 2; Far at 9 is outside.
    // The enemy throw takes the other team and the teamless prop. The ally throw takes its own
    // team, the source included.
    for (const Case& c : {Case{AoeThrower::AoeEnemy(Mark(), 3), {0, 1, 1, 0, 0}},
                          Case{AoeThrower::AoeAlly(Mark(), 3), {1, 0, 0, 0, 1}}}) {
        // Marks from the case before would still be running and would be counted again.
        for (auto* g : {friendOf, foe, prop, far, source})
            g->GetComponent<Core::TemporaryEffectHandler>()->Cleans();
        c.thrower->Activate(source, source, 1);
        // A mark handed on waits in its target's queue until a pass, and CountInEffects skips
        // queued ones.
        app.Step(1.0 / 60);
        EXPECT_EQ((std::vector<int>{count(friendOf), count(foe), count(prop), count(far), count(source)}),
                  c.got);
    }
    // Power widens the circle.
    auto wide = AoeThrower::AoeEnemy(Mark(), 3);
    // The radius is 3 as before, but the power is 4 instead of 1, and the object at distance 9 is
    // now reached. Both cases above left Far without a mark, so the one counted comes from this
    // throw.
    wide->Activate(source, source, 4);
    app.Step(1.0 / 60);
    EXPECT_EQ(count(far), 1);
}

}  // namespace Quornix::Testing

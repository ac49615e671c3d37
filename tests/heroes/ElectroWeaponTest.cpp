#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <utility>
#include <vector>

#include "heroes/weapons/ElectricArc.h"
#include "heroes/weapons/ElectroActions.h"
#include "platform/engine/rendering/LineRenderer.h"
#include "tests/fixtures/battle/WeaponRig.h"

namespace Quornix::Testing {

using namespace Heroes;

namespace {

constexpr int Chain = 12;   // ElectroStaffTriton
constexpr int Rail = 13;    // ElectroCosmoGun
constexpr int Charge = 15;  // ElectroHand
constexpr int Uzi = 5;

WeaponServer ChainNumbers() {
    WeaponServer s = Gun();
    s.SubTargetDamage = 4;
    s.SubTargetDistance = 3;
    return s;
}
WeaponServer ChargeNumbers() {
    WeaponServer s = Gun();
    s.Damage = 5;
    s.BonusDamageBuildinTime = 1;
    s.BonusDamageStep = 10;
    s.BonusDamageMax = 30;
    return s;
}
WeaponServer RailNumbers() {
    WeaponServer s = Gun();
    s.Damage = 20;
    s.WeaponDistance = 12;
    s.TrackingTime = 0.5f;
    return s;
}
std::vector<TestWeapon> Arsenal() {
    return {{Chain, ChainNumbers(), ""},
            {Charge, ChargeNumbers(), ""},
            {Rail, RailNumbers(), ""},
            {Uzi, Gun(), ""}};
}

ElectroArcAction* ArcAction(WeaponRig& rig, int client, int id) {
    return dynamic_cast<ElectroArcAction*>(rig.Weapons(client, id)->Action());
}
bool ArcDrawn(WeaponRig& rig, int client, int id) {
    return rig.net.On(client, [&] {
        auto* action = ArcAction(rig, client, id);
        return action && action->Arc() && action->Arc()->lineFullApper;
    });
}
Engine::Color ArcColour(WeaponRig& rig, int client, int id) {
    return rig.net.On(client, [&] { return ArcAction(rig, client, id)->Arc()->currentColor; });
}

// Every hit the owner's weapon deals, in order, with the id of the hero hit.
struct HitLog {
    std::vector<std::pair<int, float>> hits;
    void Listen(WeaponRig& rig, int client, int id) {
        rig.net.On(client, [&] {
            return rig.Weapons(client, id)
                ->SubscribeDamageApplied([this](DamageHandler* target, float damage) {
                    hits.emplace_back(target->OwnIdentity().PlayerID, damage);
                });
        });
    }
};

// The chain's main target stands 6 m ahead of the shooter; the heroes around it are enemies unless marked.
struct ChainCase {
    const char* name;
    std::vector<Engine::Vector3> near;
    std::vector<float> expected;  // health of each hero near the main target after one attack
    std::vector<int> mates;       // indexes into near
    std::optional<std::pair<Engine::Vector3, Engine::Vector3>> wall;  // centre and size
    float mainExpected = 90;
};

TEST(ElectroWeaponTest, ChainJumpsToTheThreeNearestEnemiesWithinReachOnEveryClient) {
    const ChainCase cases[] = {
        {"three nearest of four",
         {{0, 0, 7}, {-1.5f, 0, 6}, {2, 0, 6}, {0, 0, 8.5f}},
         {96, 96, 96, 100},
         {},
         std::nullopt},
        {"reach is inclusive", {{0, 0, 9}, {3.5f, 0, 6}}, {96, 100}, {}, std::nullopt},
        {"a teammate is never jumped to", {{1, 0, 6}, {-1, 0, 6}}, {100, 96}, {0}, std::nullopt},
        // The jump's ray keeps a hero whenever it hits something on its way, a wall as much as the hero.
        {"a wall between the targets",
         {{2.5f, 0, 6}},
         {96},
         {},
         std::pair{Engine::Vector3(1.2f, 1.5f, 6), Engine::Vector3(0.2f, 3, 2)}},
        {"the main target behind a wall",
         {{1, 0, 6}},
         {100},
         {},
         std::pair{Engine::Vector3(0, 1.5f, 3), Engine::Vector3(4, 3, 0.3f)},
         100},
    };
    for (const ChainCase& c : cases) {
        SCOPED_TRACE(c.name);
        WeaponRig rig(3, Arsenal());
        rig.Template(ElectroChainAction::ELECTRO_LINE_FOR_SUB_VFX, [](Engine::GameObject& g) {
            g.AddComponent<Engine::LineRenderer>();
            g.AddComponent<ElectricRailGunLine>();
            g.AddComponent<ShownCounter>();
        });
        if (c.wall) rig.Wall(c.wall->first, c.wall->second);
        rig.Spawn(0, Team::TeamOne, 1, Chain, {0, 0, 0});
        rig.Bystander(1, Team::TeamTwo, 2, {0, 0, 6}, 180);
        for (std::size_t i = 0; i < c.near.size(); ++i) {
            const bool mate = std::find(c.mates.begin(), c.mates.end(), static_cast<int>(i)) != c.mates.end();
            rig.Bystander(mate ? 2 : 1, mate ? Team::TeamOne : Team::TeamTwo,
                          static_cast<std::int16_t>(10 + i), c.near[i], 180);
        }
        rig.Step(3);
        // One attack: the shooter stops aiming at its first hit.
        rig.net.On(0, [&] {
            auto* ws = rig.Weapons(0, 1);
            return ws->SubscribeDamageApplied([ws](DamageHandler*, float) { ws->HideWeapon(); });
        });
        // Nothing is dealt while the arc is still growing toward the main target.
        for (int frame = 0; frame < 240 && !ArcDrawn(rig, 0, 1); ++frame) {
            rig.Step();
            for (int client = 0; client < 3; ++client) ASSERT_EQ(rig.Health(client, 2), 100);
        }
        rig.Step(60);
        const int jumps = static_cast<int>(std::count(c.expected.begin(), c.expected.end(), 96.0f));
        for (int client = 0; client < 3; ++client) {
            SCOPED_TRACE(client);
            // Every client draws the jumps of the attack; only the shooter's deals their damage.
            EXPECT_EQ(rig.Takes(client, ElectroChainAction::ELECTRO_LINE_FOR_SUB_VFX), jumps);
            EXPECT_EQ(rig.Health(client, 2), c.mainExpected);
            for (std::size_t i = 0; i < c.near.size(); ++i)
                EXPECT_EQ(rig.Health(client, static_cast<int>(10 + i)), c.expected[i]) << "hero " << i;
        }
    }
}

TEST(ElectroWeaponTest, ChargeGrowsHitByHitAndStartsAgainOnANewTarget) {
    WeaponRig rig(2, Arsenal());
    rig.Spawn(0, Team::TeamOne, 1, Charge, {0, 0, 0});
    rig.Bystander(1, Team::TeamTwo, 2, {0, 0, 5}, 180);
    rig.Bystander(1, Team::TeamTwo, 3, {0, 0, 7}, 180);
    rig.Step(3);
    HitLog log;
    log.Listen(rig, 0, 1);
    // 5 points every 0.5 s, 10 % more for every second on the target, at most 30 %.
    const std::vector<float> first = {5, 5, 5.5f, 5.5f, 6, 6, 6.5f, 6.5f, 6.5f};
    for (int frame = 0; frame < 900 && log.hits.size() < first.size(); ++frame) rig.Step();
    ASSERT_EQ(log.hits.size(), first.size());
    for (std::size_t i = 0; i < first.size(); ++i) {
        EXPECT_EQ(log.hits[i].first, 2) << i;
        EXPECT_FLOAT_EQ(log.hits[i].second, first[i]) << i;
    }
    // The bonus is at its top: both copies of the arc show the high-power colour.
    for (int client = 0; client < 2; ++client) {
        const Engine::Color high =
            rig.net.On(client, [&] { return ArcAction(rig, client, 1)->Arc()->highPowerColor; });
        EXPECT_EQ(ArcColour(rig, client, 1), high) << client;
    }

    // The first target steps aside: the arc goes to the second, and the bonus starts again.
    rig.net.On(0, [&] {
        rig.Hero(0, 2)->transform()->SetPosition({6, 0, 5});
        return 0;
    });
    rig.Step(6);
    for (int client = 0; client < 2; ++client) {
        const Engine::Color low =
            rig.net.On(client, [&] { return ArcAction(rig, client, 1)->Arc()->lowPowerColor; });
        EXPECT_EQ(ArcColour(rig, client, 1), low) << client;
    }
    const std::size_t before = log.hits.size();
    for (int frame = 0; frame < 600 && log.hits.size() < before + 3; ++frame) rig.Step();
    ASSERT_EQ(log.hits.size(), before + 3);
    for (std::size_t i = before; i < before + 3; ++i) EXPECT_EQ(log.hits[i].first, 3) << i;
    EXPECT_FLOAT_EQ(log.hits[before].second, 5);
    EXPECT_FLOAT_EQ(log.hits[before + 1].second, 5);
    EXPECT_FLOAT_EQ(log.hits[before + 2].second, 5.5f);
    rig.Disarm(0, 1);
    rig.Step(30);
    EXPECT_EQ(rig.Health(1, 3), rig.Health(0, 3));
}

TEST(ElectroWeaponTest, RailBeamPiercesEveryEnemyOnItsLineAndEveryClientShowsItsEnds) {
    WeaponRig rig(3, Arsenal());
    rig.Template(ElectroRailGunAction::ELECTRO_COLLISION_POINT_VFX,
                 [](Engine::GameObject& g) { g.AddComponent<ShownCounter>(); });
    rig.Spawn(0, Team::TeamOne, 1, Rail, {0, 0, 0});
    rig.Step(3);
    // The line from the muzzle to the first enemy's body point, a metre up.
    const Engine::Vector3 muzzle =
        rig.net.On(0, [&] { return rig.Weapons(0, 1)->VisualData()->AttackStartPoint()->Position(); });
    const Engine::Vector3 direction = Engine::Vec::Normalized(Engine::Vector3(0, 1, 5) - muzzle);
    auto along = [&](float t) {
        Engine::Vector3 p = muzzle + direction * t;
        p.y = 0;
        return p;
    };
    rig.Bystander(1, Team::TeamTwo, 2, {0, 0, 5}, 180);
    rig.Bystander(1, Team::TeamTwo, 3, along(8), 180);
    rig.Bystander(2, Team::TeamOne, 4, along(10), 180);     // a teammate on the line
    rig.Bystander(1, Team::TeamTwo, 5, along(13.5f), 180);  // beyond the beam
    rig.Step(3);
    HitLog log;
    log.Listen(rig, 0, 1);
    rig.Step(240);
    rig.Disarm(0, 1);
    rig.Step(30);
    const int shots = static_cast<int>(log.hits.size()) / 2;
    ASSERT_GE(shots, 2);
    ASSERT_EQ(log.hits.size() % 2, 0u);
    for (int client = 0; client < 3; ++client) {
        SCOPED_TRACE(client);
        EXPECT_EQ(rig.Health(client, 2), 100 - 20 * shots);
        EXPECT_EQ(rig.Health(client, 3), 100 - 20 * shots);
        EXPECT_EQ(rig.Health(client, 4), 100);
        EXPECT_EQ(rig.Health(client, 5), 100);
        // Both enemies and the teammate stand in the beam: three ends a shot, on the shooter's client and
        // on those that only watch.
        EXPECT_EQ(rig.Takes(client, ElectroRailGunAction::ELECTRO_COLLISION_POINT_VFX), 3 * shots);
    }
}

// The arc alone: a new end point shows nothing for a frame, then the line grows from the muzzle at its
// speed until what is left is within five frames' growth, when it is drawn whole with its end effect.
TEST(ElectroWeaponTest, ArcGrowsFromTheMuzzleAndStartsAgainForANewEnd) {
    Engine::Application app;
    Engine::Application::Scope scope(app);
    app.GetResources().RegisterTemplate("Test/ArcStart", [](Engine::GameObject&) {});
    app.GetResources().RegisterTemplate("Test/ArcEnd", [](Engine::GameObject&) {});
    Engine::GameObject* object = Engine::GameObject::Build("Arc", [](Engine::GameObject& g) {
        g.AddComponent<Engine::LineRenderer>();
        auto* arc = g.AddComponent<ElectricArc>();
        arc->_trembling = 0;
        arc->_startVFX_Template = "Test/ArcStart";
        arc->_endVFX_Template = "Test/ArcEnd";
    });
    auto* arc = object->GetComponent<ElectricArc>();
    auto* line = object->GetComponent<Engine::LineRenderer>();
    auto point = [](const char* name, Engine::Vector3 p) {
        return Engine::GameObject::Build(name, [&](Engine::GameObject& g) { g.transform()->SetPosition(p); })
            ->transform();
    };
    arc->_startPoint.Reset(point("Muzzle", {0, 1, 0}));
    Engine::Transform* first = point("First", {0, 0.4f, 5});
    Engine::Transform* second = point("Second", {3, 0.4f, 0});
    auto drawn = [&] {
        float length = 0;
        const auto& p = line->GetPositions();
        for (std::size_t i = 1; i < p.size(); ++i) length += Engine::Vec::Distance(p[i - 1], p[i]);
        return length;
    };
    constexpr double dt = 1.0 / 60;
    constexpr float growth = 5.0f / 60;
    for (Engine::Transform* end : {first, second}) {
        arc->_endPoint.Reset(end);
        app.Step(dt);
        EXPECT_EQ(line->PositionCount(), 0);
        EXPECT_FALSE(arc->lineFullApper);
        int frames = 0;
        float expected = 0;
        for (; frames < 200; ++frames) {
            app.Step(dt);
            if (arc->lineFullApper) break;
            expected += growth;
            EXPECT_NEAR(drawn(), expected, 1e-3f) << frames;
            EXPECT_TRUE(arc->_startVFX);
            EXPECT_FALSE(arc->_endVFX);
        }
        ASSERT_TRUE(arc->lineFullApper);
        EXPECT_EQ(line->PositionCount(), ElectricArc::POINTS);
        // The whole curve is a little longer than the straight line; it was drawn whole once at most five
        // frames' growth was left.
        const float full = drawn();
        EXPECT_GE(full, Engine::Vec::Distance({0, 1, 0}, end->Position() + arc->_offset) - 1e-3f);
        EXPECT_LE(full - expected, 6 * growth);
        EXPECT_GT(full - expected, 4 * growth);
        EXPECT_TRUE(arc->_endVFX);
        EXPECT_LT(Engine::Vec::Distance(arc->_endVFX->transform()->Position(), line->GetPositions().back()),
                  1e-4f);
    }
    // No end point: the arc and its effects are gone on the next frame.
    arc->_endPoint.Reset();
    app.Step(dt);
    EXPECT_EQ(line->PositionCount(), 0);
    EXPECT_FALSE(arc->_startVFX);
    EXPECT_FALSE(arc->_endVFX);
}

}  // namespace
}  // namespace Quornix::Testing
